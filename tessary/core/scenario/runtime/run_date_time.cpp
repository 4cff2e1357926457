#include "tessary/core/scenario/runtime/run_date_time.h"

#include "framework/core/clock.h"
#include "tessary/core/scenario/models/json_coercion.h"

#include <QDateTime>

#include <chrono>

namespace qd::tessary {

struct RunDateTime::Cursor {
    std::string_view text;
    std::size_t at = 0;

    bool done() const { return at == text.size(); }
    char peek() const { return done() ? '\0' : text[at]; }
    bool take(char c) {
        if (peek() == c) {
            ++at;
            return true;
        }
        return false;
    }
    // Exactly `count` digits.
    std::optional<int> digits(int count) {
        int value = 0;
        for (int i = 0; i < count; ++i) {
            const char c = peek();
            if (c < '0' || c > '9') {
                return std::nullopt;
            }
            value = value * 10 + (c - '0');
            ++at;
        }
        return value;
    }
    bool digitNext() const { return peek() >= '0' && peek() <= '9'; }
};

namespace {

using std::chrono::days;
using std::chrono::microseconds;

constexpr qint64 kMicrosPerMs = 1000;
constexpr qint64 kMicrosPerDay = qint64(86400) * 1000 * 1000;
// The range date-times of JSON peers cover: 100 000 000 days either side of the epoch.
constexpr qint64 kMaxMicros = qint64(100000000) * kMicrosPerDay;

// Days since the epoch of a proleptic Gregorian date, months outside 1..12 carried into the year.
qint64 daysFromCivil(qint64 year, qint64 month, qint64 day) {
    year += (month - 1 >= 0 ? (month - 1) / 12 : -((12 - month) / 12));
    month = ((month - 1) % 12 + 12) % 12 + 1;
    // Howard Hinnant's days_from_civil.
    year -= month <= 2 ? 1 : 0;
    const qint64 era = (year >= 0 ? year : year - 399) / 400;
    const qint64 yoe = year - era * 400;
    const qint64 doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

}  // namespace

RunDateTime RunDateTime::now(const framework::Clock& clock) {
    return localFromEpochMs(clock.nowMs());
}

RunDateTime RunDateTime::localFromEpochMs(qint64 epochMs) {
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(epochMs, Qt::LocalTime);
    return {(epochMs + qint64(local.offsetFromUtc()) * 1000) * kMicrosPerMs, false};
}

std::optional<RunDateTime> RunDateTime::parse(std::string_view text) {
    Cursor start{text};
    int sign = 1;
    if (start.take('-')) {
        sign = -1;
    } else {
        start.take('+');
    }
    std::size_t available = 0;
    while (start.at + available < text.size() && text[start.at + available] >= '0' &&
           text[start.at + available] <= '9' && available < 6) {
        ++available;
    }
    // The year takes four to six digits, as many as leave a date behind ("20240501" is 2024).
    for (std::size_t yearDigits = available; yearDigits >= 4; --yearDigits) {
        Cursor in = start;
        qint64 year = 0;
        for (std::size_t i = 0; i < yearDigits; ++i) {
            year = year * 10 + (in.peek() - '0');
            ++in.at;
        }
        if (std::optional<RunDateTime> parsed = parseAfterYear(in, sign * year)) {
            return parsed;
        }
    }
    return std::nullopt;
}

std::optional<RunDateTime> RunDateTime::parseAfterYear(Cursor& in, qint64 year) {
    in.take('-');
    const auto month = in.digits(2);
    if (!month) {
        return std::nullopt;
    }
    in.take('-');
    const auto day = in.digits(2);
    if (!day) {
        return std::nullopt;
    }
    qint64 hour = 0, minute = 0, second = 0, micros = 0;
    bool utc = false;
    qint64 offsetMinutes = 0;
    if (in.take('T') || in.take(' ')) {
        const auto h = in.digits(2);
        if (!h) {
            return std::nullopt;
        }
        hour = *h;
        const std::size_t beforeMinutes = in.at;
        in.take(':');
        if (const auto m = in.digits(2)) {
            minute = *m;
            const std::size_t beforeSeconds = in.at;
            in.take(':');
            if (const auto s = in.digits(2)) {
                second = *s;
                if (in.take('.') || in.take(',')) {
                    if (!in.digitNext()) {
                        return std::nullopt;
                    }
                    int count = 0;
                    while (in.digitNext()) {
                        if (count < 6) {
                            micros = micros * 10 + (in.peek() - '0');
                        }
                        ++count;
                        ++in.at;
                    }
                    for (; count < 6; ++count) {
                        micros *= 10;
                    }
                }
            } else {
                in.at = beforeSeconds;
            }
        } else {
            in.at = beforeMinutes;
        }
        const std::size_t beforeZone = in.at;
        in.take(' ');
        if (in.take('Z') || in.take('z')) {
            utc = true;
        } else if (in.peek() == '+' || in.peek() == '-') {
            const int zoneSign = in.peek() == '-' ? -1 : 1;
            ++in.at;
            const auto zh = in.digits(2);
            if (!zh) {
                return std::nullopt;
            }
            in.take(':');
            const auto zm = in.digits(2);
            offsetMinutes = zoneSign * (*zh * 60 + zm.value_or(0));
            utc = true;
        } else {
            in.at = beforeZone;
        }
    }
    if (!in.done()) {
        return std::nullopt;
    }
    const qint64 dayCount = daysFromCivil(year, *month, 0) + *day;
    const qint64 seconds = ((hour * 60 + minute - offsetMinutes) * 60) + second;
    if (dayCount > kMaxMicros / kMicrosPerDay + 1 || dayCount < -(kMaxMicros / kMicrosPerDay) - 1) {
        return std::nullopt;
    }
    const qint64 value = dayCount * kMicrosPerDay + seconds * 1000000 + micros;
    if (value > kMaxMicros || value < -kMaxMicros) {
        return std::nullopt;
    }
    return RunDateTime{value, utc};
}

QString RunDateTime::text() const {
    return isoDateTimeText(UtcMicroseconds(microseconds(wallMicros)), utc);
}

qint64 RunDateTime::epochMicros() const {
    if (utc) {
        return wallMicros;
    }
    const qint64 wallMs = wallMicros >= 0 ? wallMicros / kMicrosPerMs : -((-wallMicros + 999) / kMicrosPerMs);
    const qint64 remainder = wallMicros - wallMs * kMicrosPerMs;
    // The wall-clock fields read in the machine's zone.
    const QDateTime asUtc = QDateTime::fromMSecsSinceEpoch(wallMs, Qt::UTC);
    const QDateTime local(asUtc.date(), asUtc.time(), Qt::LocalTime);
    return local.toMSecsSinceEpoch() * kMicrosPerMs + remainder;
}

}  // namespace qd::tessary
