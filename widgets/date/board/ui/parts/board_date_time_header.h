#pragma once

#include "widgets/date/board/options/board_option.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <functional>

class QPushButton;

namespace qd::framework {
class Clock;
}

namespace qd::widgets {

class DateTimeNotifier;

// A header quick-choice button: filled with the active colour while selected.
class HeaderTextButton : public QAbstractButton {
    Q_OBJECT

public:
    HeaderTextButton(const QString& label, bool wide, QWidget* parent = nullptr);

    bool isSelected() const { return selected_; }
    void setSelected(bool selected);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool wide_;
    bool selected_ = false;
};

// The calendar toggle: the month icon turning into the day icon while the calendar opens.
class CalendarToggleButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit CalendarToggleButton(QWidget* parent = nullptr);

    // 0 = wheels shown, 1 = calendar shown.
    void setProgress(double progress);
    double progress() const { return progress_; }
    // Whether the day icon shows (the calendar is more than half open).
    bool showsDayIcon() const { return progress_ > 0.5; }

    QSize sizeHint() const override { return QSize(40, 40); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double progress_ = 0;
};

// The bar over the sheet's wheels: the calendar toggle (standard layout), "今天" and "明天" on
// date sheets or "现在" on time sheets, and "确认". The quick choice matching the value is
// highlighted; the flags follow the value, not the clock.
class BoardDateTimeHeader : public QWidget {
    Q_OBJECT

public:
    struct Actions {
        std::function<void()> onCalendar;
        std::function<void(const QDateTime&)> onChangeDate;
        std::function<void(const QDateTime&)> onChangeTime;
        std::function<void()> onClose;
    };

    BoardDateTimeHeader(bool isWide, DateTimeNotifier& dateState, DateTimePickerType pickerType,
                        framework::Clock& clock, Actions actions, QWidget* parent = nullptr);

    // Re-attaches to another value notifier and rebuilds the flags at once.
    void setup(DateTimeNotifier& dateState, bool rebuild = false);
    void judgeDay();
    bool isToday() const { return isToday_; }
    bool isTomorrow() const { return isTomorrow_; }

    void setCalendarProgress(double progress);

    HeaderTextButton* todayButton() const { return today_; }
    HeaderTextButton* tomorrowButton() const { return tomorrow_; }
    HeaderTextButton* nowButton() const { return now_; }
    CalendarToggleButton* calendarButton() const { return calendar_; }
    QPushButton* confirmButton() const { return confirm_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void changeListener();

    bool isWide_;
    DateTimePickerType pickerType_;
    framework::Clock& clock_;
    Actions actions_;
    QPointer<DateTimeNotifier> dateState_;
    bool isToday_ = true;
    bool isTomorrow_ = false;
    CalendarToggleButton* calendar_ = nullptr;
    HeaderTextButton* today_ = nullptr;
    HeaderTextButton* tomorrow_ = nullptr;
    HeaderTextButton* now_ = nullptr;
    QPushButton* confirm_ = nullptr;
};

}  // namespace qd::widgets
