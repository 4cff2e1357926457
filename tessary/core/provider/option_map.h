#pragma once

#include "framework/core/json.h"

#include <string_view>

// The option map that travels with a model call: a JSON object of loosely typed values keyed by
// text ("baseUrl", "apiKey", "timeout", "headers", "max_tokens", "tools", ...). A key may be
// present with a null value; members copy such keys into the body as null.

namespace qd::tessary {

using OptionMap = framework::Json;

// The key is present, whatever its value (null included).
inline bool hasOption(const OptionMap& options, std::string_view key) {
    return options.is_object() && options.contains(key);
}

// The key's value, or null when the key is absent.
inline const framework::Json* optionValue(const OptionMap& options, std::string_view key) {
    if (!options.is_object()) {
        return nullptr;
    }
    const auto it = options.find(key);
    return it == options.end() ? nullptr : &*it;
}

// The key is present with a value other than null.
inline bool isOptionSet(const OptionMap& options, std::string_view key) {
    const framework::Json* value = optionValue(options, key);
    return value && !value->is_null();
}

}  // namespace qd::tessary
