#pragma once

#include "framework/models/common/time_format.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

// Display texts and calendar boundaries of times. Times are epoch milliseconds or QDateTime;
// calendar work happens in the machine's local time zone, except dateCompare(), which counts days
// in UTC+8. formatTime(), formatTimeRange() and formatLocalTime(ms, pattern) come with
// time_format.h.
namespace qd::framework {

// `date` with `pattern` (QDateTime pattern letters), in `date`'s own time zone.
QString formatDate(const QDateTime& date, const QString& pattern = QStringLiteral("yyyy-MM-dd HH:mm"));

// An ISO-8601 date-time text shown as "yyyy-MM-dd HH:mm" in the zone the text names: a text ending
// in "Z" keeps its UTC clock time, one with an offset is shown in UTC, one without a zone is
// local. Raises Error for a text that is not a date-time.
QString formatLocalDate(const QString& isoText);
// The same reading, shown as "yyyy-MM-dd".
QString formatLocalTime(const QString& isoText);

// "yyyy年MM月dd日 - yyyy年MM月dd日", or "/ - /" when either end is missing.
QString formatDateRange(const std::optional<QDateTime>& from, const std::optional<QDateTime>& to);

// "HH:mm", nothing for nothing.
std::optional<QString> formatTimeOfDay(const std::optional<QTime>& time);

// Month, day and the following space ("03-07 ") of `milliseconds` in local time.
QString formatMMDD(qint64 milliseconds);

// "2时5分" for 125: whole hours, "时", the remaining minutes 0..59, "分".
QString formatMinutes(int minutes);

// The current local time as "yyyyMMddHHmm". Names made from it collide within a minute: files use
// createStampedFile() (stamped_file.h) instead.
QString timeNow();

// Hour and minute of `milliseconds` since the start of a day (seconds dropped); invalid for a
// value beyond one day.
QTime millSec2TimeOfDay(qint64 milliseconds);

// Epoch milliseconds of 00:00 local on `date`'s calendar day.
qint64 getSomeDayStart(const QDateTime& date);
// getSomeDayStart() plus 86400 seconds, minus 1 millisecond.
qint64 getSomeDayEnd(const QDateTime& date);
// Epoch milliseconds of 18:00 local on `date`'s day.
qint64 getSomeDayEvening(const QDateTime& date);
// getSomeDayEvening() minus 86400 seconds.
qint64 getYesterdayEvening(const QDateTime& date);
// `date` moved back to its week's Monday in whole 24-hour steps, the clock time kept.
QDateTime getWeekStart(const QDateTime& date);
// `date` moved forward to its week's Sunday in whole 24-hour steps, the clock time kept.
QDateTime getWeekEnd(const QDateTime& date);
// 00:00 local on the first day of `date`'s month.
QDateTime getMonthStart(const QDateTime& date);
// 00:00 local on the last day of `date`'s month.
QDateTime getMonthEnd(const QDateTime& date);

// Calendar days from `from` to `to` (epoch milliseconds) counted in UTC+8 whatever the machine's
// zone; positive when `to` falls on a later day.
qint64 dateCompare(qint64 from, qint64 to);

// Completed years from the ISO-8601 birth date `birth` to `today`. Raises Error for a text that is
// not a date.
int calculateAge(const QString& birth, const QDate& today = QDate::currentDate());

// Keys of today and the six days before ("250307": year mod 100 unpadded, month, day), each
// mapped to 0, today first.
QList<QPair<QString, int>> buildUsageMap(const QDateTime& now = QDateTime::currentDateTime());
// The same seven keys, oldest first.
QStringList buildUsageList(const QDateTime& now = QDateTime::currentDateTime());

}  // namespace qd::framework
