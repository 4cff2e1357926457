#include "models/agent/agent_logging.h"

Q_LOGGING_CATEGORY(lcAgentSchema, "quillondesk.models.agent", QtInfoMsg)
