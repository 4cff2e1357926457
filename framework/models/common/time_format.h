#pragma once

#include <QString>
#include <QtGlobal>

namespace qd::framework {

// Times travel as milliseconds since the Unix epoch and are shown in local time.

// `milliseconds` in local time with `pattern` (QDateTime's pattern syntax), 0 included.
QString formatLocalTime(qint64 milliseconds, const QString& pattern);

// "/" (or `missing`) for a time below 1, else the local time with `pattern`.
QString formatTime(qint64 milliseconds, const QString& missing = QStringLiteral("/"),
                   const QString& pattern = QStringLiteral("yyyy-MM-dd HH:mm"));

// "yy-MM-dd HH:mm - yy-MM-dd HH:mm", "/" for a missing end; "yy-MM-dd HH:mm-HH:mm" when both fall
// on one local day.
QString formatTimeRange(qint64 start, qint64 end);

}  // namespace qd::framework
