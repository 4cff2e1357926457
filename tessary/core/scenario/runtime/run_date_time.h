#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>
#include <string_view>

namespace qd::framework {
class Clock;
}

namespace qd::tessary {

// A date-time of a scenario run, kept to the microsecond and in its own zone, so that a stored
// document reads back and writes out byte for byte: a UTC value ends in "Z", a local value has
// no zone designator and keeps its wall-clock fields whatever zone the machine is in now.
struct RunDateTime {
    // The wall-clock fields as microseconds since 1970-01-01T00:00 of that wall clock: the
    // instant itself for UTC values.
    qint64 wallMicros = 0;
    bool utc = false;

    // The clock's present moment as local time.
    static RunDateTime now(const framework::Clock& clock);
    // The instant as local time.
    static RunDateTime localFromEpochMs(qint64 epochMs);

    // ISO 8601 as date-time parsers of JSON peers accept it: "2024-05-01", "2024-05-01T08:30",
    // "2024-05-01 08:30:00.123456Z", "+012024-05-01T08:30:00+02:00". Up to six fraction digits
    // count; fields past their range carry over (month 13 is January of the next year). A zone
    // offset gives a UTC value. None for anything else.
    static std::optional<RunDateTime> parse(std::string_view text);

    // "2024-05-01T08:30:00.000", then three more digits when the microseconds are not zero, then
    // "Z" for UTC; years outside 0000..9999 with a sign and six digits.
    QString text() const;

    // Microseconds since the Unix epoch (local values through the machine's zone rules); orders
    // values of both kinds.
    qint64 epochMicros() const;

    bool operator==(const RunDateTime&) const = default;

private:
    struct Cursor;
    static std::optional<RunDateTime> parseAfterYear(Cursor& in, qint64 year);
};

}  // namespace qd::tessary
