#include "models/research/research_logging.h"

Q_LOGGING_CATEGORY(lcResearchRecords, "quillondesk.models.research", QtInfoMsg)
