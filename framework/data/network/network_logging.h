#pragma once

#include <QLoggingCategory>

// The REST client's console lines. Tokens, passwords and signatures never reach it: only methods,
// addresses, codes and the backend's error texts do.
Q_DECLARE_LOGGING_CATEGORY(lcNetwork)
