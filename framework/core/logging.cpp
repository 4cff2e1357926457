#include "framework/core/logging.h"

Q_LOGGING_CATEGORY(lcFramework, "quillondesk.framework", QtInfoMsg)
