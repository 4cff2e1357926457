#pragma once

#include "widgets/date/board/board_picker_item_option.h"
#include "widgets/date/board/options/board_option.h"

#include <QDateTime>
#include <QObject>

#include <functional>
#include <memory>
#include <vector>

namespace qd::framework {
class Clock;
}

namespace qd::widgets {

// The sheet's value. Setting a value equal to the present one changes nothing and tells no one.
class DateTimeNotifier : public QObject {
    Q_OBJECT

public:
    explicit DateTimeNotifier(QDateTime value, QObject* parent = nullptr)
        : QObject(parent), value_(std::move(value)) {}

    const QDateTime& value() const { return value_; }
    void setValue(const QDateTime& value) {
        if (value == value_) {
            return;
        }
        value_ = value;
        emit valueChanged(value_);
    }

signals:
    void valueChanged(const QDateTime& value);

private:
    QDateTime value_;
};

using ItemOptions = std::vector<std::shared_ptr<BoardPickerItemOption>>;

// The state of the date-time sheet's body, apart from any window: the value, one wheel model per
// edited part, and the rules that keep the wheels consistent when a wheel, the calendar or a quick
// button changes the value.
class BoardDateTimeContentState : public QObject {
    Q_OBJECT

public:
    struct Callbacks {
        std::function<void(const QDateTime&)> onValueChanged;
        std::function<void(const BoardDateTimeCommonResult&)> onResult;
        std::function<void()> onCloseSheet;
        std::function<void(const QDateTime&)> onCloseUnchanged;
    };

    static constexpr double kBreakpoint = 800;
    static constexpr double kKeyboardFullHeight = 172;

    BoardDateTimeContentState(DateTimePickerType type, const QDateTime& initialDate, framework::Clock& clock,
                              Callbacks callbacks, QObject* parent = nullptr);

    DateTimePickerType pickerType() const { return pickerType_; }
    const ItemOptions& itemOptions() const { return itemOptions_; }
    DateTimeNotifier& dateState() const { return *dateState_; }
    const QDateTime& currentDate() const { return dateState_->value(); }
    const QDateTime& initialDate() const { return initialDate_; }
    bool changed() const { return changed_; }
    framework::Clock& clock() const { return clock_; }

    // The wide layout from a maximum width of 800.
    static bool isWide(double maxWidth) { return maxWidth >= kBreakpoint; }
    // The on-screen keyboard's height; a desktop has none, so it stays 0 unless set.
    void setKeyboardHeight(double height) { keyboardHeight_ = height; }
    double keyboardHeight() const { return keyboardHeight_; }
    // 1 without a keyboard, 0 with one of 172 or more.
    double keyboardHeightRatio() const;

    void setNewValue(const QDateTime& d) { dateState_->setValue(d); }
    // A wheel came to rest on `index`, or a typed value chose it.
    void onChangeByPicker(BoardPickerItemOption& option, int index);
    // A calendar tap, "今天" or "明天": turns every wheel whose part differs, then takes `d`.
    void changeDate(const QDateTime& d);
    // "现在": the same, for the whole moment.
    void changeTime(const QDateTime& d);
    // Takes the focus from every wheel's number field.
    void closeKeyboard();
    // "确认": the unchanged-close report when nothing changed, then the close.
    void close();

private:
    void setupOptions(const QDateTime& date, DateTimePickerType type);
    void notify();
    void turnWheels(const QDateTime& d, bool date, bool time);
    void yearKeyboardListener(BoardPickerItemOption& option);

    DateTimePickerType pickerType_;
    QDateTime initialDate_;
    framework::Clock& clock_;
    Callbacks callbacks_;
    ItemOptions itemOptions_;
    DateTimeNotifier* dateState_ = nullptr;
    bool changed_ = false;
    double keyboardHeight_ = 0;
};

}  // namespace qd::widgets
