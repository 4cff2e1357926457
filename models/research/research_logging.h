#pragma once

#include <QLoggingCategory>

// Subject data records: lines name the failure only, never a record, a text or a figure of a
// subject.
Q_DECLARE_LOGGING_CATEGORY(lcResearchRecords)
