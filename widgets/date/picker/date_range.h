#pragma once

#include <QDateTime>
#include <QHashFunctions>
#include <QMetaType>
#include <QString>

namespace qd::widgets {

// A period of days: two local date-times, kept as given (a range made from "now" keeps the time of
// day, one picked on a calendar has both ends at midnight). Two ranges are equal when their ends
// fall on the same calendar days.
struct DateRange {
    QDateTime start;
    QDateTime end;

    DateRange() = default;
    DateRange(QDateTime s, QDateTime e) : start(std::move(s)), end(std::move(e)) {}

    bool operator==(const DateRange& other) const {
        return start.date() == other.start.date() && end.date() == other.end.date();
    }
    bool operator!=(const DateRange& other) const { return !(*this == other); }

    // "dd/MM/yyyy - dd/MM/yyyy", for debug output.
    QString toString() const;
};

inline size_t qHash(const DateRange& range, size_t seed = 0) {
    return ::qHash(range.start.date(), seed) ^ ::qHash(range.end.date(), seed);
}

// A labelled preset of the range picker.
struct QuickDateRange {
    DateRange dateRange;
    QString label;
};

}  // namespace qd::widgets

Q_DECLARE_METATYPE(qd::widgets::DateRange)
