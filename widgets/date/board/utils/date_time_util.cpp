#include "widgets/date/board/utils/date_time_util.h"

#include "widgets/date/board/board_picker_item_option.h"

#include <QTimeZone>

#include <tuple>

namespace qd::widgets {

namespace {

int floorDiv(qint64 a, qint64 b) {
    return int(a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0));
}

std::array<int, 6> parts(const QDateTime& d) {
    const QDate date = d.date();
    const QTime time = d.time();
    return {date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second()};
}

// -1, 0 or 1: `a` against `b` over the parts down to `type`.
int comparePrefix(const QDateTime& a, const QDateTime& b, DateType type) {
    const auto pa = parts(a);
    const auto pb = parts(b);
    for (int i = 0; i <= int(type); ++i) {
        if (pa[i] != pb[i]) {
            return pa[i] < pb[i] ? -1 : 1;
        }
    }
    return 0;
}

}  // namespace

int datePart(const QDateTime& d, DateType type) {
    return parts(d)[std::size_t(type)];
}

QDateTime makeLocalDateTime(int year, int month, int day, int hour, int minute, int second) {
    const qint64 months = qint64(year) * 12 + (month - 1);
    const int y = floorDiv(months, 12);
    const int m = int(months - qint64(y) * 12) + 1;
    QDate date = QDate(y, m, 1).addDays(day - 1);
    const qint64 seconds = qint64(hour) * 3600 + qint64(minute) * 60 + second;
    const int carry = floorDiv(seconds, 86400);
    date = date.addDays(carry);
    const QTime time = QTime(0, 0).addSecs(int(seconds - qint64(carry) * 86400));
    return QDateTime(date, time, Qt::LocalTime);
}

const QDateTime& DateTimeUtil::defaultMinDate() {
    static const QDateTime value = makeLocalDateTime(1970, 1, 1);
    return value;
}

const QDateTime& DateTimeUtil::defaultMaxDate() {
    static const QDateTime value = makeLocalDateTime(2050, 12, 31, 23, 59, 59);
    return value;
}

const std::array<int, 7>& DateTimeUtil::weekdayVals() {
    static const std::array<int, 7> values{7, 1, 2, 3, 4, 5, 6};
    return values;
}

int DateTimeUtil::daysInMonth(int year, int month) {
    return makeLocalDateTime(year, month + 1, 0).date().day();
}

std::optional<int> DateTimeUtil::existDay(int year, int month, int day) {
    const QDate built = makeLocalDateTime(year, month, day).date();
    if (built.year() == year && built.month() == month && built.day() == day) {
        return std::nullopt;
    }
    return daysInMonth(year, month);
}

std::optional<int> DateTimeUtil::getExistsMaxDate(
    const std::vector<std::shared_ptr<BoardPickerItemOption>>& options, const BoardPickerItemOption& option,
    int value) {
    if (option.type() != DateType::year && option.type() != DateType::month) {
        return std::nullopt;
    }
    const BoardPickerItemOption* yearOption = nullptr;
    const BoardPickerItemOption* monthOption = nullptr;
    for (const auto& o : options) {
        if (o->type() == DateType::year && yearOption == nullptr) {
            yearOption = o.get();
        }
        if (o->type() == DateType::month && monthOption == nullptr) {
            monthOption = o.get();
        }
    }
    if (yearOption == nullptr || monthOption == nullptr) {
        return std::nullopt;
    }
    const int y = option.type() == DateType::year ? value : yearOption->value();
    const int m = option.type() == DateType::year ? monthOption->value() : value;
    return daysInMonth(y, m);
}

QDateTime addDay(const QDateTime& d, int n) {
    return makeLocalDateTime(d.date().year(), d.date().month(), d.date().day() + n);
}

QDateTime addDayWithTime(const QDateTime& d) {
    const QDate date = d.date();
    const QTime time = d.time();
    return makeLocalDateTime(date.year(), date.month(), date.day() + 1, time.hour(), time.minute(),
                             time.second());
}

QDateTime calcMonth(const QDateTime& d, int n) {
    if (n == 0) {
        return d;
    }
    return makeLocalDateTime(d.date().year(), d.date().month() + n, 1);
}

bool compareDate(const QDateTime& a, const QDateTime& b) {
    return a.date() == b.date();
}

bool isWithinRange(const QDateTime& d, const QDateTime& min, const QDateTime& max) {
    return d > min && d < max;
}

bool isWithinRangeAndEqualsDate(const QDateTime& d, const QDateTime& min, const QDateTime& max) {
    return isWithinRange(d, min, max) || compareDate(d, min) || compareDate(d, max);
}

bool isMaximum(const QDateTime& d, const QDateTime& max, DateType type) {
    return comparePrefix(d, max, type) >= 0;
}

bool isMinimum(const QDateTime& d, const QDateTime& min, DateType type) {
    return comparePrefix(d, min, type) <= 0;
}

}  // namespace qd::widgets
