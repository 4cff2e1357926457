#include "plat/logging.h"

Q_LOGGING_CATEGORY(lcPlat, "quillondesk.plat", QtInfoMsg)
