#pragma once

#include "framework/core/json.h"

#include <QString>

#include <optional>

// Reading tool arguments. An absent key or null reads as none; a value of another JSON type raises
// ToolArgumentTypeError naming the key.
namespace qd::tessary::params {

std::optional<QString> text(const framework::Json& params, const char* key);
// Whole numbers only; 5.0 reads as 5, 5.5 is a type error.
std::optional<qint64> integer(const framework::Json& params, const char* key);
std::optional<bool> boolean(const framework::Json& params, const char* key);
std::optional<framework::Json> list(const framework::Json& params, const char* key);
// The value's text form: a string as it is, anything else as compact JSON.
QString textForm(const framework::Json& value);

// {"type": type, "description": description}
framework::Json property(const char* type, const QString& description);
// {"type": "object", "properties": properties, "required": required} ("required" left out when null).
framework::Json objectSchema(framework::Json properties, framework::Json required = framework::Json());

}  // namespace qd::tessary::params
