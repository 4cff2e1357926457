#pragma once

#include "framework/core/errors.h"
#include "framework/core/json.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// Field rules of the tool-configuration records (tools-JSON items, details, requests, receipts).
namespace qd::models::tool_config_fields {

// A required field was missing or unusable; the message is "Missing or invalid <key>".
class ToolConfigFormatError : public framework::Error {
public:
    using Error::Error;
};

// An integer; another number truncated; a decimal text parsed; anything else absent.
std::optional<qint64> optionalInteger(const framework::Json& value);
// The optional integer of `key`; absent throws ToolConfigFormatError.
qint64 requiredInteger(const framework::Json& map, const char* key);
// The text of `key` (the empty text included); anything else throws ToolConfigFormatError.
QString requiredText(const framework::Json& map, const char* key);
// A copy of a request map without its null entries, the others in their order.
framework::Json compact(const framework::Json& map);

}  // namespace qd::models::tool_config_fields
