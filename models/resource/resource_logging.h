#pragma once

#include <QLoggingCategory>

// Resource identity and knowledge-base reading. Logs name versions and paths, never file contents.
Q_DECLARE_LOGGING_CATEGORY(lcResource)
