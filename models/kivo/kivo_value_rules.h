#pragma once

#include "framework/core/json.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// The tolerant value rules of the workspace server records (also used by the praxis, media and tool
// records, which convert numbers alike): they never fail on a field.
namespace qd::models::kivo_rules {

// Null → empty; a text as it stands; any other value its JSON text.
QString text(const framework::Json& value);
// The text rule, absent when empty.
std::optional<QString> optionalText(const framework::Json& value);
// An integer; another number truncated; a non-empty decimal text parsed (0 when it does not
// parse); anything else 0.
qint64 integer(const framework::Json& value);
// As `integer`, but null, unparsable texts and other values are absent.
std::optional<qint64> optionalInteger(const framework::Json& value);
// An object as it stands; a non-empty text holding a JSON object decoded; anything else empty.
framework::Json map(const framework::Json& value);
// The object elements of a list, in order; anything else an empty list.
framework::Json listOfMaps(const framework::Json& value);

// The value of `key`, or of `otherKey` when the first is null or missing.
const framework::Json& either(const framework::Json& object, const char* key, const char* otherKey);
const framework::Json& at(const framework::Json& object, const char* key);

}  // namespace qd::models::kivo_rules
