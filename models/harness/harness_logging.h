#pragma once

#include <QLoggingCategory>

// Harness records. Logs name keys and sizes, never digests, signatures or URLs with tokens.
Q_DECLARE_LOGGING_CATEGORY(lcHarness)
