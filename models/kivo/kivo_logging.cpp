#include "models/kivo/kivo_logging.h"

Q_LOGGING_CATEGORY(lcKivo, "quillondesk.models.kivo", QtInfoMsg)
