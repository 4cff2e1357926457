#pragma once

#include "widgets/date/board/options/board_option.h"
#include "widgets/date/board/ui/board_date_time_content_state.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

namespace qd::widgets {

class BoardDateTimeHeader;
class ItemWidget;
class SingleCalendarWidget;

// What the sheet hands to a layout.
struct PickerCalendarArgs {
    BoardDateTimeContentState* state = nullptr;
    // Builds the header for the layout (wide or not).
    std::function<BoardDateTimeHeader*(bool isWide, QWidget* parent)> headerBuilder;
};

// The square button of the keyboard bar.
class CustomIconButton : public QAbstractButton {
    Q_OBJECT

public:
    CustomIconButton(const QString& iconName, QWidget* parent = nullptr);
    QSize sizeHint() const override { return QSize(36, 36); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString iconName_;
};

// Covers the wide layout's calendar while an on-screen keyboard is up; a tap closes the keyboard.
class DuringCalendarWidget : public QWidget {
    Q_OBJECT

public:
    explicit DuringCalendarWidget(std::function<void()> onTap, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> onTap_;
};

// What both layouts share: the row of wheels, the calendar, the keyboard bar and focus movement
// between the wheels' number fields.
class PickerCalendarWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr int kKeyboardMenuFullHeight = 48;

    PickerCalendarWidget(PickerCalendarArgs args, QWidget* parent);

    const std::vector<ItemWidget*>& wheels() const { return wheels_; }
    SingleCalendarWidget* calendarView() const;
    BoardDateTimeHeader* header() const { return header_; }
    QWidget* keyboardMenuView() const { return keyboardMenu_; }
    // (1 − keyboard ratio) × 48: 0 without a keyboard.
    double keyboardMenuHeight() const;
    // Moves the focus to the neighbouring number field; no wrap-around.
    void moveFocus(bool forward);
    // Follows a new keyboard height.
    virtual void relayout() = 0;

protected:
    QWidget* picker(bool isWide, QWidget* parent);
    SingleCalendarWidget* calendar(bool panelFill, bool isWide, QWidget* parent);
    QWidget* keyboardMenu(QWidget* parent);

    PickerCalendarArgs args_;
    std::vector<ItemWidget*> wheels_;
    QPointer<SingleCalendarWidget> calendar_;
    BoardDateTimeHeader* header_ = nullptr;
    QWidget* keyboardMenu_ = nullptr;
};

// From 800 wide: the calendar on the left, the header above 7-row wheels on the right.
class PickerCalendarWideWidget : public PickerCalendarWidget {
    Q_OBJECT

public:
    PickerCalendarWideWidget(PickerCalendarArgs args, QWidget* parent);
    int preferredHeight() const;
    void relayout() override;
    QWidget* keyboardOverlay() const { return overlay_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* panel_ = nullptr;
    QWidget* overlay_ = nullptr;
};

// Below 800: the header above 5-row wheels or the calendar, cross-fading with the toggle.
class PickerCalendarStandardWidget : public PickerCalendarWidget {
    Q_OBJECT

public:
    PickerCalendarStandardWidget(PickerCalendarArgs args, QWidget* parent);
    // 0 = wheels, 1 = calendar.
    void setCalendarProgress(double progress);
    double calendarProgress() const { return progress_; }
    int preferredHeight() const;
    void relayout() override;
    QWidget* pickerView() const { return picker_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeChildren();

    double progress_ = 0;
    QWidget* area_ = nullptr;
    QPointer<QWidget> picker_;
};

}  // namespace qd::widgets
