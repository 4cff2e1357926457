#include "widgets/date/board/ui/board_date_time_content_state.h"

#include "framework/core/clock.h"

#include <algorithm>

namespace qd::widgets {

BoardDateTimeContentState::BoardDateTimeContentState(DateTimePickerType type, const QDateTime& initialDate,
                                                     framework::Clock& clock, Callbacks callbacks,
                                                     QObject* parent)
    : QObject(parent),
      pickerType_(type),
      initialDate_(initialDate),
      clock_(clock),
      callbacks_(std::move(callbacks)) {
    setupOptions(initialDate_, type);
}

void BoardDateTimeContentState::setupOptions(const QDateTime& date, DateTimePickerType type) {
    ItemOptions dateOptions;
    if (type != DateTimePickerType::time) {
        for (const QChar c : BoardDateTimeOptions::standard().pickerFormat) {
            if (c == u'y') {
                dateOptions.push_back(std::make_shared<BoardPickerItemOption>(
                    BoardPickerItemOption::init(DateType::year, date)));
            } else if (c == u'M') {
                dateOptions.push_back(std::make_shared<BoardPickerItemOption>(
                    BoardPickerItemOption::init(DateType::month, date)));
            } else if (c == u'd') {
                dateOptions.push_back(std::make_shared<BoardPickerItemOption>(
                    BoardPickerItemOption::init(DateType::day, date)));
            }
        }
    }
    ItemOptions options;
    if (type != DateTimePickerType::time) {
        options = dateOptions;
    }
    if (type != DateTimePickerType::date) {
        options.push_back(
            std::make_shared<BoardPickerItemOption>(BoardPickerItemOption::init(DateType::hour, date)));
        options.push_back(
            std::make_shared<BoardPickerItemOption>(BoardPickerItemOption::init(DateType::minute, date)));
    }
    itemOptions_ = options;
    for (const auto& option : itemOptions_) {
        if (option->type() == DateType::year) {
            BoardPickerItemOption* raw = option.get();
            option->setFocusListener([this, raw] { yearKeyboardListener(*raw); });
        }
    }
    pickerType_ = type;
    delete dateState_;
    dateState_ = new DateTimeNotifier(date, this);
    connect(dateState_, &DateTimeNotifier::valueChanged, this, &BoardDateTimeContentState::notify);
}

double BoardDateTimeContentState::keyboardHeightRatio() const {
    return 1.0 - std::min(keyboardHeight_, kKeyboardFullHeight) / kKeyboardFullHeight;
}

void BoardDateTimeContentState::onChangeByPicker(BoardPickerItemOption& option, int index) {
    option.setSelectedIndex(index);
    const QDateTime value = currentDate();
    QDateTime d;
    const bool yearOrMonth = option.type() == DateType::year || option.type() == DateType::month;
    if (yearOrMonth) {
        const int y = option.type() == DateType::year ? option.value() : value.date().year();
        const int m = option.type() == DateType::month ? option.value() : value.date().month();
        d = option.calcDate(value, DateTimeUtil::existDay(y, m, value.date().day()));
    } else {
        d = option.calcDate(value);
    }
    const std::optional<int> length = DateTimeUtil::getExistsMaxDate(itemOptions_, option, option.value());
    if (length) {
        const auto day = std::find_if(itemOptions_.begin(), itemOptions_.end(),
                                      [](const auto& o) { return o->type() == DateType::day; });
        if (day != itemOptions_.end()) {
            const std::optional<int> newDay =
                *length >= value.date().day() ? std::nullopt : std::optional<int>(*length);
            d = (*day)->calcDate(d, newDay);
            (*day)->updateDayMap(d);
        }
    }
    setNewValue(option.calcDate(d));
}

void BoardDateTimeContentState::notify() {
    const QDateTime& value = currentDate();
    for (const auto& option : itemOptions_) {
        option->updateList(value);
    }
    if (callbacks_.onValueChanged) {
        callbacks_.onValueChanged(value);
    }
    if (callbacks_.onResult) {
        callbacks_.onResult(*BoardDateTimeCommonResult::init(pickerType_, value));
    }
    changed_ = true;
}

void BoardDateTimeContentState::turnWheels(const QDateTime& d, bool date, bool time) {
    for (const auto& option : itemOptions_) {
        const DateType t = option->type();
        const bool isDatePart = t == DateType::year || t == DateType::month || t == DateType::day;
        if ((isDatePart ? date : time) && option->value() != datePart(d, t)) {
            option->changeDate(d);
        }
    }
}

void BoardDateTimeContentState::changeDate(const QDateTime& d) {
    // The wheels always show the value: the time wheels turn too when the new moment has
    // another clock time.
    turnWheels(d, true, true);
    setNewValue(d);
}

void BoardDateTimeContentState::changeTime(const QDateTime& d) {
    turnWheels(d, true, true);
    setNewValue(d);
}

void BoardDateTimeContentState::closeKeyboard() {
    for (const auto& option : itemOptions_) {
        if (option->view() != nullptr && option->view()->fieldHasFocus()) {
            option->view()->unfocusField();
        }
    }
}

void BoardDateTimeContentState::close() {
    closeKeyboard();
    if (!changed_ && callbacks_.onCloseUnchanged) {
        callbacks_.onCloseUnchanged(initialDate_);
    }
    if (callbacks_.onCloseSheet) {
        callbacks_.onCloseSheet();
    }
}

void BoardDateTimeContentState::yearKeyboardListener(BoardPickerItemOption& option) {
    if (option.view() != nullptr && option.view()->fieldHasFocus()) {
        return;
    }
    option.checkInputField(clock_.now());
    // A text outside the wheel turned it to the current year: the value follows the wheel.
    if (option.value() != currentDate().date().year()) {
        onChangeByPicker(option, option.selectedIndex());
    }
}

}  // namespace qd::widgets
