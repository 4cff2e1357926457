#pragma once

#include <QLoggingCategory>

// Workspace records carry clinical notes and memories: logs name lines, keys and counts only.
Q_DECLARE_LOGGING_CATEGORY(lcKivo)
