#pragma once

#include "framework/core/json.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

// The loose readings that the scenario readers share. Scenario definitions, UI specifications
// and UI documents come from packages and model answers, so any JSON shape must read without
// failing; only the boolean keys the formats name raise a type error.

namespace qd::tessary {

using framework::Json;

// A value as text without trimming: none for null, a text as it is, anything else in its plain
// rendering (numbers in their shortest form, "true"/"false", maps as "{key: value}").
std::optional<QString> jsonAsString(const Json& value);

// None for null; a list gives the texts of its non-null elements (untrimmed, empty kept); a text
// gives itself trimmed as a one-element list unless blank; anything else an empty list.
QStringList jsonAsStringList(const Json& value);

// An integer as it is, another number truncated toward zero, a text parsed as a whole number
// (surrounding blanks and a sign allowed, "0x" for hexadecimal); none otherwise.
std::optional<qint64> jsonAsInt(const Json& value);

// The text of a loosely typed document value: none for null, else its text trimmed, none when
// that is empty.
std::optional<QString> jsonStringOf(const Json& value);

// The same without leaving UTF-8: a view of the trimmed text (into the value when it is a text,
// else into `scratch`), or none.
std::optional<std::string_view> jsonTextView(const Json& value, std::string& scratch);

// A boolean as it is; a text that is "true" or "false" once trimmed and lower-cased gives that
// boolean; anything else none.
std::optional<bool> jsonAsBool(const Json& value);

// The entry of `key` in `map`, or nullptr when `map` is no object or lacks the key.
const Json* jsonMember(const Json& map, std::string_view key);

// The entry of `key` in `map`; a null value when `map` is no object or lacks the key.
const Json& jsonValueAt(const Json& map, std::string_view key);
// The value when it is an object, else an empty object.
const Json& jsonObjectOrEmpty(const Json& value);

// Writer steps of the compact formats: a key is written only when it has something to say.
void writeTextIfPresent(Json& json, const char* key, const std::optional<QString>& value);
void writeListIfNotEmpty(Json& json, const char* key, const QStringList& value);
void writeMapIfNotEmpty(Json& json, const char* key, const Json& value);

// A boolean key read strictly: absent or null gives `fallback`, a boolean itself, and any other
// value raises a JsonError naming the key.
bool jsonStrictBool(const Json& map, std::string_view key, bool fallback);

// Trims the whitespace that JSON-producing peers treat as blank (ASCII and Unicode spaces).
std::string_view trimText(std::string_view text);

// True when `text` equals the lower-case ASCII `lower` ignoring ASCII letter case.
bool equalsIgnoringCase(std::string_view text, std::string_view lower);

inline QString toQString(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}
inline Json toJsonText(const QString& text) {
    return Json(text.toStdString());
}
Json toJsonTextList(const QStringList& texts);

using UtcMicroseconds = std::chrono::sys_time<std::chrono::microseconds>;

// ISO 8601 extended text of an instant: three fractional digits, six when the part below a
// millisecond is not zero; "Z" when `utc`, no zone suffix for local time.
QString isoDateTimeText(UtcMicroseconds instant, bool utc);
// A date-time in its own zone: UTC ones end in "Z", every other one is written as local time.
QString isoDateTimeText(const QDateTime& time);

}  // namespace qd::tessary
