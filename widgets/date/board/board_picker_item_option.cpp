#include "widgets/date/board/board_picker_item_option.h"

#include <algorithm>

namespace qd::widgets {

namespace {

QList<int> ascending(int first, int last) {
    QList<int> items;
    for (int v = first; v <= last; ++v) {
        items.append(v);
    }
    return items;
}

}  // namespace

BoardPickerItemOption::BoardPickerItemOption(DateType type, QDateTime minimum, QDateTime maximum,
                                             const QDateTime& date)
    : type_(type), minimumDate_(std::move(minimum)), maximumDate_(std::move(maximum)) {
    items_ = minmaxList(type_, date, minimumDate_, maximumDate_);
    selectedIndex_ = indexFromValue(datePart(date, type_), items_);
}

BoardPickerItemOption BoardPickerItemOption::init(DateType type, const QDateTime& date) {
    if (type == DateType::year) {
        return year(date);
    }
    return BoardPickerItemOption(type, DateTimeUtil::defaultMinDate(), DateTimeUtil::defaultMaxDate(), date);
}

BoardPickerItemOption BoardPickerItemOption::year(const QDateTime& date) {
    const int y = date.date().year();
    QDateTime minimum = makeLocalDateTime(std::min(1970, y), 1, 1);
    QDateTime maximum = makeLocalDateTime(std::max(2050, y), 12, 31, 23, 59);
    return BoardPickerItemOption(DateType::year, std::move(minimum), std::move(maximum), date);
}

QList<int> BoardPickerItemOption::minmaxList(DateType type, const QDateTime& date, const QDateTime& min,
                                             const QDateTime& max) {
    switch (type) {
        case DateType::year:
            return ascending(min.date().year(), max.date().year());
        case DateType::month:
            return ascending(isMinimum(date, min, DateType::year) ? min.date().month() : 1,
                             isMaximum(date, max, DateType::year) ? max.date().month() : 12);
        case DateType::day:
            return ascending(isMinimum(date, min, DateType::month) ? min.date().day() : 1,
                             std::min(DateTimeUtil::daysInMonth(date.date().year(), date.date().month()),
                                      isMaximum(date, max, DateType::month) ? max.date().day() : 31));
        case DateType::hour:
            return ascending(isMinimum(date, min, DateType::day) ? min.time().hour() : 0,
                             isMaximum(date, max, DateType::day) ? max.time().hour() : 23);
        case DateType::minute:
            return ascending(isMinimum(date, min, DateType::hour) ? min.time().minute() : 0,
                             isMaximum(date, max, DateType::hour) ? max.time().minute() : 59);
        case DateType::second:
            return ascending(isMinimum(date, min, DateType::minute) ? min.time().second() : 0,
                             isMaximum(date, max, DateType::minute) ? max.time().second() : 59);
    }
    return {};
}

int BoardPickerItemOption::indexFromValue(int value, const QList<int>& items) {
    const qsizetype index = items.indexOf(value);
    return index < 0 ? 0 : int(index);
}

int BoardPickerItemOption::value() const {
    if (items_.isEmpty()) {
        return 0;
    }
    return items_.at(std::clamp(selectedIndex_, 0, int(items_.size()) - 1));
}

std::optional<int> BoardPickerItemOption::getIndexFromValue(int value) const {
    const qsizetype index = items_.indexOf(value);
    if (index < 0) {
        return std::nullopt;
    }
    return int(index);
}

QDateTime BoardPickerItemOption::calcDate(const QDateTime& date, std::optional<int> newDay) const {
    const QDate d = date.date();
    const QTime t = date.time();
    const int v = value();
    switch (type_) {
        case DateType::year:
            return makeLocalDateTime(v, d.month(), newDay.value_or(d.day()), t.hour(), t.minute());
        case DateType::month:
            return makeLocalDateTime(d.year(), v, newDay.value_or(d.day()), t.hour(), t.minute());
        case DateType::day:
            return makeLocalDateTime(d.year(), d.month(), newDay.value_or(v), t.hour(), t.minute());
        case DateType::hour:
            return makeLocalDateTime(d.year(), d.month(), d.day(), v, t.minute());
        case DateType::minute:
            return makeLocalDateTime(d.year(), d.month(), d.day(), t.hour(), v);
        case DateType::second:
            return makeLocalDateTime(d.year(), d.month(), d.day(), t.hour(), t.minute(), v);
    }
    return date;
}

void BoardPickerItemOption::changeDate(const QDateTime& date) {
    selectedIndex_ = getIndexFromValue(datePart(date, type_)).value_or(0);
    if (view_ != nullptr) {
        view_->toAnimateChange(selectedIndex_);
    }
}

void BoardPickerItemOption::updateList(const QDateTime& date) {
    const int remembered = value();
    items_ = minmaxList(type_, date, minimumDate_, maximumDate_);
    updateState(remembered);
}

void BoardPickerItemOption::updateState(int v) {
    if (const auto index = getIndexFromValue(v)) {
        selectedIndex_ = *index;
    } else if (!items_.isEmpty() && v < items_.first()) {
        selectedIndex_ = 0;
    } else if (selectedIndex_ > int(items_.size()) - 1) {
        selectedIndex_ = std::max(0, int(items_.size()) - 1);
    }
    if (view_ != nullptr) {
        view_->updateState(items_, selectedIndex_);
    }
}

void BoardPickerItemOption::updateDayMap(const QDateTime& date) {
    const int first = isMinimum(date, minimumDate_, DateType::month) ? minimumDate_.date().day() : 1;
    const int limit =
        isMaximum(date, maximumDate_, DateType::month) ? std::min(maximumDate_.date().day(), 31) : 31;
    const int last = std::min(DateTimeUtil::daysInMonth(date.date().year(), date.date().month()), limit);
    const int remembered = value();
    items_ = ascending(first, last);
    updateState(remembered);
}

void BoardPickerItemOption::checkInputField(const QDateTime& now) {
    if (view_ != nullptr) {
        bool ok = false;
        const int typed = view_->fieldText().toInt(&ok);
        if (ok && items_.contains(typed)) {
            return;
        }
    }
    changeDate(now);
    if (view_ != nullptr) {
        view_->setFieldText(QString::number(now.date().year()));
    }
}

}  // namespace qd::widgets
