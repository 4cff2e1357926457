#include "models/engine/engine_logging.h"

Q_LOGGING_CATEGORY(lcChatEngine, "quillondesk.models.engine", QtInfoMsg)
