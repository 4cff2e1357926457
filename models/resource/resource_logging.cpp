#include "models/resource/resource_logging.h"

Q_LOGGING_CATEGORY(lcResource, "quillondesk.models.resource", QtInfoMsg)
