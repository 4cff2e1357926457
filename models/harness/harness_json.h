#pragma once

#include "framework/core/json.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QtGlobal>

#include <optional>
#include <string_view>

// The tolerant value readers every harness record reads its JSON through. They never throw on a
// value of the wrong kind: each falls back as its comment says.
namespace qd::models::harness {

using framework::Json;

// Null gives the empty text; anything else its text form (5 gives "5", 42.0 gives "42.0").
QString asString(const Json& v);
// Null and the empty text give none; anything else its text form.
std::optional<QString> asStringOrNull(const Json& v);
// An integer as is; anything else read from its text form as a decimal integer (sign and
// surrounding blanks allowed); none when that fails, so 3.0 and "3.5" give none.
std::optional<qint64> asIntOrNull(const Json& v);
// A decimal integer text with optional sign and surrounding blanks.
std::optional<qint64> parseIntText(QStringView text);
// A boolean as is; null gives the default; otherwise the lower-cased text form: "true"/"1" give
// true, "false"/"0" false, anything else the default.
bool asBool(const Json& v, bool defaultValue = false);
// An array's non-null elements in their text form; anything else gives an empty list.
QStringList asStringList(const Json& v);
// An object (kept, even when empty); anything else gives none.
std::optional<Json> asObjectOrNone(const Json& v);
// An object, or the JSON text of one; anything else (an empty or invalid text, an array, a
// number) gives none.
std::optional<Json> asObjectOrObjectText(const Json& v);

// The member `key` of an object, or null when it is missing.
const Json& member(const Json& object, std::string_view key);
// The shared empty object, read in place of a value that is not an object.
const Json& emptyObject();

}  // namespace qd::models::harness
