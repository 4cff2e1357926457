#pragma once

#include <QLoggingCategory>

// Dataset files hold clinical dialogue: log lines name files, line numbers, keys and counts only.
Q_DECLARE_LOGGING_CATEGORY(lcDataset)
