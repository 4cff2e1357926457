#pragma once

#include <QLoggingCategory>

// The agent framework's category. API keys, request bodies and answer texts never reach it.
Q_DECLARE_LOGGING_CATEGORY(lcTessary)
