#include "widgets/date/picker/range_picker_controller.h"

#include "framework/core/clock.h"

#include <QMetaObject>

namespace qd::widgets {

namespace {

QDateTime midnight(const QDate& date) {
    return QDateTime(date, QTime(0, 0), Qt::LocalTime);
}

QDate firstOfMonth(const QDateTime& month) {
    return QDate(month.date().year(), month.date().month(), 1);
}

// Whole days from `a` to `b`, truncated towards zero.
qint64 wholeDays(const QDateTime& a, const QDateTime& b) {
    return a.msecsTo(b) / (24LL * 3600 * 1000);
}

}  // namespace

RangePickerController::RangePickerController(const DateRange& initial, int minDays, int maxDays,
                                             RangeCallback onRangeChanged, framework::Clock& clock)
    : start_(initial.start),
      end_(initial.end),
      minDays_(minDays),
      maxDays_(maxDays),
      onRangeChanged_(std::move(onRangeChanged)),
      clock_(clock) {}

bool RangePickerController::areSameDay(const QDateTime& a, const QDateTime& b) {
    return a.date() == b.date();
}

bool RangePickerController::dateIsStart(const QDateTime& d) const {
    return start_ && areSameDay(*start_, d);
}

bool RangePickerController::dateIsEnd(const QDateTime& d) const {
    return end_ && areSameDay(*end_, d);
}

bool RangePickerController::dateInSelectedRange(const QDateTime& d) const {
    if (!start_ || !end_) {
        return false;
    }
    if (dateIsStartOrEnd(d)) {
        return true;
    }
    return d > *start_ && d < *end_;
}

bool RangePickerController::dateIsSelectable(const QDateTime& d) const {
    if (!start_ || end_) {
        return true;
    }
    const qint64 k = wholeDays(*start_, d);
    if (k + 1 > maxDays_) {
        return false;
    }
    return !(k > 0 && k + 1 < minDays_);
}

void RangePickerController::onDateChanged(const QDateTime& d) {
    if (!start_) {
        start_ = d;
        if (onRangeChanged_) {
            onRangeChanged_(DateRange(d, d));
        }
    } else if (end_) {
        start_ = d;
        end_.reset();
    } else if (d < *start_) {
        start_ = d;
    } else {
        end_ = d;
        if (onRangeChanged_) {
            onRangeChanged_(DateRange(*start_, d));
        }
    }
}

void RangePickerController::onDateRangeChangedExternally(const std::optional<DateRange>& range) {
    if (range) {
        start_ = range->start;
        end_ = range->end;
    } else {
        start_.reset();
        end_.reset();
    }
    if (onRangeChanged_) {
        onRangeChanged_(range);
    }
}

std::optional<DateRange> RangePickerController::dateRange() const {
    if (!start_ || !end_) {
        return std::nullopt;
    }
    return DateRange(*start_, *end_);
}

QList<DayModel> RangePickerController::retrieveDatesForMonth(const QDateTime& month) const {
    const QDate first = firstOfMonth(month);
    const QDate today = clock_.now().date();
    QList<DayModel> days;
    for (int d = 1; d <= first.daysInMonth(); ++d) {
        const QDateTime date = midnight(first.addDays(d - 1));
        DayModel day;
        day.date = date;
        day.isEndpoint = dateIsStartOrEnd(date);
        day.isSelectable = dateIsSelectable(date);
        day.isToday = date.date() == today;
        day.isStart = dateIsStart(date);
        day.isEnd = dateIsEnd(date);
        day.isInRange = dateInSelectedRange(date);
        days.append(day);
    }
    return days;
}

int RangePickerController::retrieveDeltaForMonth(const QDateTime& month) {
    return firstOfMonth(month).dayOfWeek() % 7;
}

CalendarWidgetController::CalendarWidgetController(RangePickerController& controller, QDateTime currentMonth,
                                                   QObject* parent)
    : QObject(parent), controller_(controller), currentMonth_(std::move(currentMonth)) {}

void CalendarWidgetController::addUpdate() {
    QMetaObject::invokeMethod(this, &CalendarWidgetController::updated, Qt::QueuedConnection);
}

void CalendarWidgetController::setCurrentMonth(const QDateTime& month) {
    currentMonth_ = month;
    addUpdate();
}

QDateTime CalendarWidgetController::nextMonth() const {
    return midnight(firstOfMonth(currentMonth_).addMonths(1));
}

void CalendarWidgetController::next() {
    setCurrentMonth(nextMonth());
}

void CalendarWidgetController::previous() {
    setCurrentMonth(midnight(firstOfMonth(currentMonth_).addMonths(-1)));
}

void CalendarWidgetController::onDateChanged(const QDateTime& d) {
    controller_.onDateChanged(d);
    addUpdate();
}

void CalendarWidgetController::setDateRange(const std::optional<DateRange>& range) {
    addUpdate();
    controller_.onDateRangeChangedExternally(range);
    if (range) {
        setCurrentMonth(range->start);
    }
}

}  // namespace qd::widgets
