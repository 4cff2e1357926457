#pragma once

#include "widgets/date/picker/date_range.h"

#include <QDateTime>
#include <QObject>

namespace qd::framework {
class Clock;
}

namespace qd::widgets {

// The filter period of one screen. Listeners hear every setDate and every step that moves it.
class DateRangeController : public QObject {
    Q_OBJECT

public:
    // Ends now and starts `initDays` × 24 hours earlier (both keep the time of day).
    explicit DateRangeController(framework::Clock& clock, int initDays = 7, QObject* parent = nullptr);

    int initDays() const { return initDays_; }
    const QDateTime& start() const { return start_; }
    const QDateTime& end() const { return end_; }

    // Stores both as given and notifies.
    void setDate(const QDateTime& start, const QDateTime& end);
    DateRange dateRange() const { return DateRange(start_, end_); }

    // Moves the period by the number of calendar days it shows (both ends included), each end
    // keeping its time of day, and notifies. A forward step from a period that ends after today's
    // midnight does nothing and notifies nobody.
    void changeDateRange(bool forward);

signals:
    void changed();

private:
    framework::Clock& clock_;
    int initDays_;
    QDateTime start_;
    QDateTime end_;
};

}  // namespace qd::widgets
