#pragma once

#include <QLoggingCategory>

// Export tables hold patient data: log lines give counts only.
Q_DECLARE_LOGGING_CATEGORY(lcExport)
