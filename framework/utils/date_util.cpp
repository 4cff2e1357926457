#include "framework/utils/date_util.h"

#include "framework/core/errors.h"
#include "framework/core/logging.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace qd::framework {

namespace {

constexpr qint64 kDayMs = 86400000;
constexpr qint64 kUtc8OffsetMs = 28800000;

// An ISO-8601 date or date-time: "2025-03-07", "2025-03-07T10:30", "2025-03-07 10:30:15.250Z",
// "...+08:00". A text with a zone offset becomes UTC, one with "Z" stays UTC, one without is local.
QDateTime parseIsoDateTime(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("\\A([+-]?\\d{4,6})-?(\\d\\d)-?(\\d\\d)"
                                                           "(?:[T "
                                                           "](\\d\\d)(?::?(\\d\\d)(?::?(\\d\\d)(?:[.,](\\d{1,"
                                                           "9}))?)?)?\\s?(Z|[+-]\\d\\d(?::?\\d\\d)?)?)?\\z"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = pattern.match(text);
    const QDate date =
        m.hasMatch() ? QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()) : QDate();
    if (!date.isValid()) {
        throw Error(QStringLiteral("Invalid date format: %1").arg(text));
    }
    int milliseconds = 0;
    if (!m.captured(7).isEmpty()) {
        milliseconds = m.captured(7).left(3).leftJustified(3, QLatin1Char('0')).toInt();
    }
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), milliseconds);
    if (!time.isValid()) {
        throw Error(QStringLiteral("Invalid date format: %1").arg(text));
    }
    const QString zone = m.captured(8);
    if (zone.isEmpty()) {
        return QDateTime(date, time, Qt::LocalTime);
    }
    if (zone.compare(QStringLiteral("z"), Qt::CaseInsensitive) == 0) {
        return QDateTime(date, time, Qt::UTC);
    }
    const QString digits = QString(zone).remove(QLatin1Char(':'));
    const int sign = digits.startsWith(QLatin1Char('-')) ? -1 : 1;
    const int offsetSeconds = sign * (digits.mid(1, 2).toInt() * 3600 + digits.mid(3, 2).toInt() * 60);
    return QDateTime(date, time, Qt::UTC).addSecs(-offsetSeconds);
}

QDateTime localDateTime(const QDate& date, int hour) {
    return QDateTime(date, QTime(hour, 0), Qt::LocalTime);
}

QString usageKey(const QDateTime& instant) {
    const QDate date = instant.toLocalTime().date();
    return QString::number(date.year() % 100) + date.toString(QStringLiteral("MMdd"));
}

}  // namespace

QString formatDate(const QDateTime& date, const QString& pattern) {
    return date.toString(pattern);
}

QString formatLocalDate(const QString& isoText) {
    return parseIsoDateTime(isoText).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QString formatLocalTime(const QString& isoText) {
    return parseIsoDateTime(isoText).toString(QStringLiteral("yyyy-MM-dd"));
}

QString formatDateRange(const std::optional<QDateTime>& from, const std::optional<QDateTime>& to) {
    if (!from || !to) {
        return QStringLiteral("/ - /");
    }
    const QString pattern = QStringLiteral("yyyy年MM月dd日");
    return from->toString(pattern) + QStringLiteral(" - ") + to->toString(pattern);
}

std::optional<QString> formatTimeOfDay(const std::optional<QTime>& time) {
    if (!time) {
        return std::nullopt;
    }
    return time->toString(QStringLiteral("HH:mm"));
}

QString formatMMDD(qint64 milliseconds) {
    return formatLocalTime(milliseconds, QStringLiteral("yyyy-MM-dd HH:mm")).mid(5, 6);
}

QString formatMinutes(int minutes) {
    const int remainder = ((minutes % 60) + 60) % 60;
    return QString::number(minutes / 60) + QStringLiteral("时") + QString::number(remainder) +
           QStringLiteral("分");
}

QString timeNow() {
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmm"));
}

QTime millSec2TimeOfDay(qint64 milliseconds) {
    if (milliseconds == 0) {
        return QTime(0, 0);
    }
    const qint64 seconds = milliseconds / 1000;
    const qint64 hour = seconds / 3600;
    const qint64 minute = (seconds - hour * 3600) / 60;
    qCDebug(lcFramework).noquote() << QStringLiteral("小时 %1 分钟 %2").arg(hour).arg(minute);
    return QTime(static_cast<int>(hour), static_cast<int>(minute));
}

qint64 getSomeDayStart(const QDateTime& date) {
    return localDateTime(date.date(), 0).toMSecsSinceEpoch();
}

qint64 getSomeDayEnd(const QDateTime& date) {
    return getSomeDayStart(date) + kDayMs - 1;
}

qint64 getSomeDayEvening(const QDateTime& date) {
    return localDateTime(date.date(), 18).toMSecsSinceEpoch();
}

qint64 getYesterdayEvening(const QDateTime& date) {
    return getSomeDayEvening(date) - kDayMs;
}

QDateTime getWeekStart(const QDateTime& date) {
    return date.addMSecs(-(date.date().dayOfWeek() - 1) * kDayMs);
}

QDateTime getWeekEnd(const QDateTime& date) {
    return date.addMSecs((7 - date.date().dayOfWeek()) * kDayMs);
}

QDateTime getMonthStart(const QDateTime& date) {
    const QDate day = date.date();
    return localDateTime(QDate(day.year(), day.month(), 1), 0);
}

QDateTime getMonthEnd(const QDateTime& date) {
    const QDate day = date.date();
    return localDateTime(QDate(day.year(), day.month(), 1).addMonths(1).addDays(-1), 0);
}

qint64 dateCompare(qint64 from, qint64 to) {
    return (to + kUtc8OffsetMs) / kDayMs - (from + kUtc8OffsetMs) / kDayMs;
}

int calculateAge(const QString& birth, const QDate& today) {
    const QDate born = parseIsoDateTime(birth).date();
    int age = today.year() - born.year();
    if (today.month() < born.month() || (today.month() == born.month() && today.day() < born.day())) {
        --age;
    }
    return age;
}

QList<QPair<QString, int>> buildUsageMap(const QDateTime& now) {
    QList<QPair<QString, int>> map;
    for (int i = 0; i < 7; ++i) {
        map.append({usageKey(now.addMSecs(-i * kDayMs)), 0});
    }
    return map;
}

QStringList buildUsageList(const QDateTime& now) {
    QStringList keys;
    for (int i = 0; i < 7; ++i) {
        keys.prepend(usageKey(now.addMSecs(-i * kDayMs)));
    }
    return keys;
}

}  // namespace qd::framework
