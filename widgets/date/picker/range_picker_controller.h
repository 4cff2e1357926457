#pragma once

#include "widgets/date/picker/date_range.h"

#include <QDateTime>
#include <QList>
#include <QObject>

#include <functional>
#include <optional>

namespace qd::framework {
class Clock;
}

namespace qd::widgets {

// One day of a month as the range calendar shows it.
struct DayModel {
    QDateTime date;  // local midnight
    bool isEndpoint = false;
    bool isSelectable = false;
    bool isToday = false;
    bool isStart = false;
    bool isEnd = false;
    bool isInRange = false;
};

// The selection of the range calendar: complete (both ends), choosing the end (start only) or
// empty. Ranges are whole days; `minDays` and `maxDays` count them with both ends included.
class RangePickerController {
public:
    using RangeCallback = std::function<void(const std::optional<DateRange>&)>;

    RangePickerController(const DateRange& initial, int minDays, int maxDays, RangeCallback onRangeChanged,
                          framework::Clock& clock);

    static bool areSameDay(const QDateTime& a, const QDateTime& b);

    const std::optional<QDateTime>& start() const { return start_; }
    const std::optional<QDateTime>& end() const { return end_; }
    int minDays() const { return minDays_; }
    int maxDays() const { return maxDays_; }

    bool dateIsStart(const QDateTime& d) const;
    bool dateIsEnd(const QDateTime& d) const;
    bool dateIsStartOrEnd(const QDateTime& d) const { return dateIsStart(d) || dateIsEnd(d); }
    bool dateInSelectedRange(const QDateTime& d) const;
    bool dateIsSelectable(const QDateTime& d) const;

    // A tap on the day `d` (local midnight).
    void onDateChanged(const QDateTime& d);
    // Replaces the selection (none clears it) and reports it.
    void onDateRangeChangedExternally(const std::optional<DateRange>& range);

    // Both ends when both are set.
    std::optional<DateRange> dateRange() const;

    QList<DayModel> retrieveDatesForMonth(const QDateTime& month) const;
    // Blank cells before the 1st: 0 for a Sunday … 6 for a Saturday.
    static int retrieveDeltaForMonth(const QDateTime& month);

private:
    std::optional<QDateTime> start_;
    std::optional<QDateTime> end_;
    int minDays_;
    int maxDays_;
    RangeCallback onRangeChanged_;
    framework::Clock& clock_;
};

// The month the range calendar shows, over a selection. Every change of the month or the
// selection posts one `updated` signal, delivered from the event loop after the change.
class CalendarWidgetController : public QObject {
    Q_OBJECT

public:
    CalendarWidgetController(RangePickerController& controller, QDateTime currentMonth,
                             QObject* parent = nullptr);

    RangePickerController& rangeController() const { return controller_; }
    const QDateTime& currentMonth() const { return currentMonth_; }
    void setCurrentMonth(const QDateTime& month);
    QDateTime nextMonth() const;

    void next();
    void previous();
    void onDateChanged(const QDateTime& d);
    void setDateRange(const std::optional<DateRange>& range);

    QList<DayModel> retrieveDatesForMonth() const { return controller_.retrieveDatesForMonth(currentMonth_); }
    int retrieveDeltaForMonth() const { return RangePickerController::retrieveDeltaForMonth(currentMonth_); }
    QList<DayModel> retrieveDatesForNextMonth() const {
        return controller_.retrieveDatesForMonth(nextMonth());
    }
    int retrieveDeltaForNextMonth() const {
        return RangePickerController::retrieveDeltaForMonth(nextMonth());
    }

signals:
    void updated();

private:
    void addUpdate();

    RangePickerController& controller_;
    QDateTime currentMonth_;
};

}  // namespace qd::widgets
