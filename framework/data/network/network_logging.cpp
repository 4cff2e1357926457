#include "framework/data/network/network_logging.h"

Q_LOGGING_CATEGORY(lcNetwork, "quillondesk.framework.network", QtInfoMsg)
