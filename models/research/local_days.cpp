#include "models/research/local_days.h"

#include <QDateTime>
#include <QTimeZone>

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <mutex>
#include <optional>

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

// Seconds east of UTC of local time at `milliseconds`, as of the last tzset(); nullopt when the C
// library cannot say. The same figure a local QDateTime reports, without the zone look-up (a file
// status call) that every QDateTime local-time conversion makes first.
std::optional<int> localOffset(qint64 milliseconds) {
    const auto seconds = std::time_t(floorDiv(milliseconds, 1000));
    std::tm parts{};
    if (localtime_r(&seconds, &parts) == nullptr) {
        return std::nullopt;
    }
    return int(parts.tm_gmtoff);
}

// The system zone, with the C library's local time brought up to date. QTimeZone finds the zone
// anew on every call (file status calls and its name read from the zone file's link) and tzset()
// checks the zone file again, which together cost more than the rest of a range's set-up; both
// are redone only when what they come from changed: TZ and, without TZ, the zone file's identity
// and change time. (Local offsets read after that are checked against the zone's own, so a C
// library left on another zone by someone else falls back to QDateTime's look-ups.)
QTimeZone systemZone() {
    struct Source {
        QByteArray tz;
        dev_t device = 0;
        ino_t inode = 0;
        qint64 changedSeconds = 0;
        qint64 changedNanoseconds = 0;
        bool operator==(const Source&) const = default;
    };
    Source now;
    now.tz = qgetenv("TZ");
    if (now.tz.isEmpty()) {
        struct stat file {};
        if (::stat("/etc/localtime", &file) == 0) {
            now.device = file.st_dev;
            now.inode = file.st_ino;
            now.changedSeconds = file.st_ctim.tv_sec;
            now.changedNanoseconds = file.st_ctim.tv_nsec;
        }
    }
    static std::mutex mutex;
    static std::optional<std::pair<Source, QTimeZone>> known;
    const std::lock_guard lock(mutex);
    if (!known || !(known->first == now)) {
        tzset();
        known.emplace(std::move(now), QTimeZone::systemTimeZone());
    }
    return known->second;
}

}  // namespace

LocalDays::LocalDays(qint64 from, qint64 to) : from_(std::max<qint64>(from, 1)), to_(to) {
    if (to_ < from_) {
        return;
    }
    const QTimeZone zone = systemZone();
    const std::optional<int> startOffset = localOffset(from_);
    const std::optional<int> endOffset = localOffset(to_);
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(from_, Qt::UTC);
    const QDateTime end = QDateTime::fromMSecsSinceEpoch(to_, Qt::UTC);
    // Local time and the zone's rules must agree (a TZ text the zone database does not know).
    if (!startOffset || !endOffset || !zone.isValid() || zone.offsetFromUtc(start) != *startOffset ||
        zone.offsetFromUtc(end) != *endOffset) {
        to_ = from_ - 1;  // no range: every time is looked up
        offsets_.clear();
        return;
    }
    offsets_.emplace_back(from_, *startOffset);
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
