#include "models/research/local_days.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>

namespace qd::models {

namespace {

constexpr qint64 kDaySeconds = 86'400;

qint64 floorDiv(qint64 a, qint64 b) {
    const qint64 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

qint64 dayAt(qint64 milliseconds, int offsetSeconds) {
    return floorDiv(floorDiv(milliseconds, 1000) + offsetSeconds, kDaySeconds);
}

}  // namespace

LocalDays::LocalDays(qint64 from, qint64 to) : from_(std::max<qint64>(from, 1)), to_(to) {
    if (to_ < from_) {
        return;
    }
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(from_);
    offsets_.emplace_back(from_, start.offsetFromUtc());
    const QTimeZone zone = QTimeZone::systemTimeZone();
    const QDateTime end = QDateTime::fromMSecsSinceEpoch(to_);
    // Local time and the zone's rules must agree (a TZ text the zone database does not know).
    if (!zone.isValid() || zone.offsetFromUtc(start) != start.offsetFromUtc() ||
        zone.offsetFromUtc(end) != end.offsetFromUtc()) {
        to_ = from_ - 1;  // no range: every time is looked up
        offsets_.clear();
        return;
    }
    for (const QTimeZone::OffsetData& change : zone.transitions(start, end)) {
        offsets_.emplace_back(change.atUtc.toMSecsSinceEpoch(), change.offsetFromUtc);
    }
}

qint64 LocalDays::dayOf(qint64 milliseconds) const {
    if (milliseconds < 1) {
        return kNoDay;
    }
    if (milliseconds < from_ || milliseconds > to_ || offsets_.empty()) {
        return dayAt(milliseconds, QDateTime::fromMSecsSinceEpoch(milliseconds).offsetFromUtc());
    }
    auto it =
        std::upper_bound(offsets_.cbegin(), offsets_.cend(), milliseconds,
                         [](qint64 time, const std::pair<qint64, int>& entry) { return time < entry.first; });
    return dayAt(milliseconds, std::prev(it)->second);
}

}  // namespace qd::models
