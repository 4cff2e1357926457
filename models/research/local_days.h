#pragma once

#include <QtGlobal>

#include <limits>
#include <utility>
#include <vector>

namespace qd::models {

// The local calendar day of many times within one range, with a handful of time-zone lookups:
// the offsets in the range come from the system zone's transitions there, found once (a lookup per
// time costs microseconds, far more than the lists that need day keys). Times outside the range
// are looked up one by one.
class LocalDays {
public:
    // What every time below 1 maps to.
    static constexpr qint64 kNoDay = std::numeric_limits<qint64>::min();

    LocalDays(qint64 from, qint64 to);

    // Days since 1970-01-01 in local time, one per local calendar date; kNoDay below 1.
    qint64 dayOf(qint64 milliseconds) const;

private:
    qint64 from_;
    qint64 to_;
    // (from this time on, seconds east of UTC), in time order; the first entry starts at `from_`.
    std::vector<std::pair<qint64, int>> offsets_;
};

}  // namespace qd::models
