#pragma once

#include "framework/core/json.h"

#include <set>
#include <string>

namespace qd::test {

// Same kinds at every level (7 versus 7u versus 7.0), same keys in the same order, same text;
// two discarded values are identical. Stricter than Json's ==, which takes 7 == 7u == 7.0.
inline bool identicalJson(const framework::Json& a, const framework::Json& b) {
    if (a.type() != b.type()) {
        return false;
    }
    if (a.is_discarded()) {
        return true;
    }
    if (a.is_structured()) {
        if (a.size() != b.size()) {
            return false;
        }
        auto ib = b.begin();
        for (auto ia = a.begin(); ia != a.end(); ++ia, ++ib) {
            if ((a.is_object() && ia.key() != ib.key()) || !identicalJson(*ia, *ib)) {
                return false;
            }
        }
        return true;
    }
    return a.dump() == b.dump();
}

// An object somewhere in `value` holds one key twice (the library's parser never makes one).
inline bool hasRepeatedKey(const framework::Json& value) {
    if (value.is_object()) {
        std::set<std::string> seen;
        for (const auto& [key, item] : value.items()) {
            if (!seen.insert(key).second || hasRepeatedKey(item)) {
                return true;
            }
        }
    } else if (value.is_array()) {
        for (const auto& item : value) {
            if (hasRepeatedKey(item)) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace qd::test
