#pragma once

#include "widgets/date/picker/date_range.h"
#include "widgets/date/picker/range_picker_controller.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QToolButton;

namespace qd::framework {
class Clock;
}

namespace qd::widgets {

// The calendar on which a period of whole days is picked: two months side by side under a month
// selector, with an optional preset list on the left. Every completed range (and the first day of
// a selection begun from nothing) goes to `onRangeChanged`.
class DateRangePickerWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr int kHeight = 340;
    static constexpr int kTile = 40;
    static constexpr int kMonthWidth = 280;

    struct Options {
        std::function<void(const std::optional<DateRange>&)> onRangeChanged;
        QList<QuickDateRange> presets;
        DateRange initialRange;
        int maxDays = 31;
        int minDays = 1;
    };

    DateRangePickerWidget(Options options, framework::Clock& clock, QWidget* parent = nullptr);
    ~DateRangePickerWidget() override;

    RangePickerController& controller() const { return *controller_; }
    CalendarWidgetController& calendarController() const { return *calendarController_; }

    // "2024年05月"
    static QString monthTitle(const QDateTime& month);
    // "星期日" … "星期六"
    static const QStringList& defaultWeekDays();

    // The centre of `date`'s tile in the left (0) or right (1) month, or an invalid point.
    QPoint tileCentre(const QDate& date) const;
    // The first preset whose range equals the selection (by calendar days), or -1.
    int markedPreset() const;
    // The centre of the preset row `index`.
    QPoint presetCentre(int index) const;
    QToolButton* previousButton() const { return previous_; }
    QToolButton* nextButton() const { return next_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int calendarLeft() const;
    QRectF monthGrid(int which) const;
    void paintMonth(QPainter& p, int which) const;
    void paintPresets(QPainter& p) const;

    Options options_;
    std::unique_ptr<RangePickerController> controller_;
    CalendarWidgetController* calendarController_;
    QToolButton* previous_;
    QToolButton* next_;
};

}  // namespace qd::widgets
