#include "models/harness/harness_logging.h"

Q_LOGGING_CATEGORY(lcHarness, "quillondesk.models.harness", QtInfoMsg)
