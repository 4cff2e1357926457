#pragma once

#include <QLoggingCategory>

// One logging category per library. Secrets (tokens, passwords, API keys, signatures) and patient
// data never reach a log line.
Q_DECLARE_LOGGING_CATEGORY(lcFramework)
