#pragma once

#include "widgets/date/board/options/board_option.h"
#include "widgets/date/board/ui/board_date_time_content_state.h"

#include <QPointer>
#include <QWidget>

class QVariantAnimation;

namespace qd::framework {
class Clock;
}

namespace qd::widgets {

class PickerCalendarWidget;

// The body of the date-time sheet: the state with its wheels, header and calendar in the wide
// layout (from 800 wide) or the standard one, chosen again at every resize.
class SingleBoardDateTimeContent : public QWidget {
    Q_OBJECT

public:
    static constexpr int kCalendarToggleMs = 400;

    SingleBoardDateTimeContent(DateTimePickerType type, const QDateTime& initialDate, framework::Clock& clock,
                               BoardDateTimeContentState::Callbacks callbacks, QWidget* parent = nullptr);

    BoardDateTimeContentState& state() const { return *state_; }
    PickerCalendarWidget* layoutView() const;
    bool isWide() const { return wide_; }
    // The calendar animation: 0 = wheels, 1 = calendar (standard layout only).
    double calendarProgress() const { return calendarProgress_; }
    // Opens the calendar at 0, closes it at 1, does nothing in between.
    void toggleCalendar();
    // The on-screen keyboard's height; 0 on a desktop.
    void setKeyboardHeight(double height);

    int preferredHeight() const;
    QSize sizeHint() const override;

signals:
    void preferredHeightChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildLayout(bool wide);
    void setCalendarProgress(double progress);
    void close();

    BoardDateTimeContentState* state_;
    QPointer<PickerCalendarWidget> layout_;
    bool wide_ = false;
    double calendarProgress_ = 0;
    QVariantAnimation* calendarAnimation_;
};

}  // namespace qd::widgets
