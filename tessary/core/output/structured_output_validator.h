#pragma once

#include "framework/core/json.h"

#include <QStringList>

namespace qd::tessary {

using framework::Json;

struct StructuredOutputValidationResult {
    bool validatedSuccessfully = true;
    // In the order found; each begins with the value's path ("$", "$.a", "$.list[2]").
    QStringList errors;
};

// Checks a decoded answer against the small part of JSON Schema that output contracts use:
// "type", "const", "enum", "required", "properties", "additionalProperties" and "items". Every
// other keyword is ignored. Never throws; schema defects are reported as errors too.
class StructuredOutputValidator {
public:
    // Values and schemas nested deeper than this are not followed further (an error says so).
    static constexpr int kMaxDepth = 512;

    // `schema` null, or an empty object: the answer need only be an object.
    static StructuredOutputValidationResult validate(const Json& data, const Json& schema);
};

}  // namespace qd::tessary
