#include "models/export/export_logging.h"

Q_LOGGING_CATEGORY(lcExport, "quillondesk.models.export", QtInfoMsg)
