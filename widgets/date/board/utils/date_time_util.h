#pragma once

#include <QDateTime>
#include <QList>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace qd::widgets {

class BoardPickerItemOption;

// The part of a date-time a wheel edits, in order of significance.
enum class DateType { year = 0, month = 1, day = 2, hour = 3, minute = 4, second = 5 };

// The part of `d` that `type` names.
int datePart(const QDateTime& d, DateType type);

// A local date-time from its parts; values past a unit's end carry into the next larger unit
// (month 13 is January of the next year, day 0 the last day of the month before, minute 60 the
// next hour).
QDateTime makeLocalDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

// Calendar arithmetic of the date-time sheet.
class DateTimeUtil {
public:
    DateTimeUtil() = delete;

    // 1970-01-01 00:00:00 and 2050-12-31 23:59:59, local time: every sheet's limits.
    static const QDateTime& defaultMinDate();
    static const QDateTime& defaultMaxDate();
    // Weekday numbers (1 = Monday … 7 = Sunday) from Sunday to Saturday.
    static const std::array<int, 7>& weekdayVals();

    // None when the day exists in that month, else the month's last day.
    static std::optional<int> existDay(int year, int month, int day);
    // The length of the month the year and month wheels select once `option` shows `value`; none
    // unless `option` edits the year or the month.
    static std::optional<int> getExistsMaxDate(
        const std::vector<std::shared_ptr<BoardPickerItemOption>>& options,
        const BoardPickerItemOption& option, int value);
    // The number of days of a month.
    static int daysInMonth(int year, int month);
};

// Operations on a local date-time.
// Local midnight of the day `n` days after `d`'s day.
QDateTime addDay(const QDateTime& d, int n);
// One day later at the same clock time, without fractions of a second.
QDateTime addDayWithTime(const QDateTime& d);
// The first day of the month `n` months after `d`'s month; `d` itself for 0.
QDateTime calcMonth(const QDateTime& d, int n);
// Same year, month and day.
bool compareDate(const QDateTime& a, const QDateTime& b);
// Strictly after `min` and strictly before `max`.
bool isWithinRange(const QDateTime& d, const QDateTime& min, const QDateTime& max);
// isWithinRange, or on the calendar day of `min` or of `max`.
bool isWithinRangeAndEqualsDate(const QDateTime& d, const QDateTime& min, const QDateTime& max);
// `d`'s parts down to `type` compared with `max`'s: at or after.
bool isMaximum(const QDateTime& d, const QDateTime& max, DateType type);
// `d`'s parts down to `type` compared with `min`'s: at or before.
bool isMinimum(const QDateTime& d, const QDateTime& min, DateType type);

}  // namespace qd::widgets
