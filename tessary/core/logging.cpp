#include "tessary/core/logging.h"

Q_LOGGING_CATEGORY(lcTessary, "quillondesk.tessary", QtInfoMsg)
