#include "framework/models/common/time_format.h"

#include <QDateTime>

namespace qd::framework {

namespace {

const QString kRangePattern = QStringLiteral("yy-MM-dd HH:mm");

}  // namespace

QString formatLocalTime(qint64 milliseconds, const QString& pattern) {
    return QDateTime::fromMSecsSinceEpoch(milliseconds).toString(pattern);
}

QString formatTime(qint64 milliseconds, const QString& missing, const QString& pattern) {
    return milliseconds < 1 ? missing : formatLocalTime(milliseconds, pattern);
}

QString formatTimeRange(qint64 start, qint64 end) {
    const bool hasStart = start >= 1;
    const bool hasEnd = end >= 1;
    if (!hasStart && !hasEnd) {
        return QStringLiteral("/ - /");
    }
    if (!hasEnd) {
        return formatLocalTime(start, kRangePattern) + QStringLiteral(" - /");
    }
    if (!hasStart) {
        return QStringLiteral("/ - ") + formatLocalTime(end, kRangePattern);
    }
    const QDateTime from = QDateTime::fromMSecsSinceEpoch(start);
    const QDateTime to = QDateTime::fromMSecsSinceEpoch(end);
    if (from.date() == to.date()) {
        return from.toString(kRangePattern) + QLatin1Char('-') + to.toString(QStringLiteral("HH:mm"));
    }
    return from.toString(kRangePattern) + QStringLiteral(" - ") + to.toString(kRangePattern);
}

}  // namespace qd::framework
