#pragma once

#include "framework/core/errors.h"
#include "framework/core/json.h"

#include <QString>

#include <functional>
#include <string>
#include <vector>

namespace qd::test {

// The keys of a JSON object in written order.
inline std::vector<std::string> keysOf(const framework::Json& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) {
        keys.push_back(key);
    }
    return keys;
}

// The key a failed record read names, or "<read>" when the read did not fail.
inline QString failedKey(const std::function<void()>& read) {
    try {
        read();
    } catch (const framework::JsonError& e) {
        return e.key();
    }
    return QStringLiteral("<read>");
}

}  // namespace qd::test
