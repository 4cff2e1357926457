#include "widgets/controller/date_range_controller.h"

#include "framework/core/clock.h"
#include "framework/utils/date_util.h"

namespace qd::widgets {

namespace {

// The same wall-clock time `days` calendar days later; a daylight-saving change in between does
// not move it.
QDateTime shiftDays(const QDateTime& d, qint64 days) {
    return QDateTime(d.date().addDays(days), d.time(), d.timeSpec());
}

}  // namespace

DateRangeController::DateRangeController(framework::Clock& clock, int initDays, QObject* parent)
    : QObject(parent), clock_(clock), initDays_(initDays) {
    end_ = clock_.now();
    start_ = end_.addMSecs(-qint64(initDays_) * 24 * 3600 * 1000);
}

void DateRangeController::setDate(const QDateTime& start, const QDateTime& end) {
    start_ = start;
    end_ = end;
    emit changed();
}

void DateRangeController::changeDateRange(bool forward) {
    const qint64 step = start_.date().daysTo(end_.date()) + 1;
    if (forward) {
        if (end_.toMSecsSinceEpoch() > framework::getSomeDayStart(clock_.now())) {
            return;
        }
        start_ = shiftDays(start_, step);
        end_ = shiftDays(end_, step);
    } else {
        end_ = shiftDays(end_, -step);
        start_ = shiftDays(start_, -step);
    }
    emit changed();
}

}  // namespace qd::widgets
