#pragma once

#include <QLoggingCategory>

// Agent results carry patient data: log lines name schema kinds and key paths only, never values.
Q_DECLARE_LOGGING_CATEGORY(lcAgentSchema)
