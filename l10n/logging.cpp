#include "l10n/logging.h"

Q_LOGGING_CATEGORY(lcL10n, "quillondesk.l10n", QtInfoMsg)
