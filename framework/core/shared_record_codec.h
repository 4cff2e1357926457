#pragma once

#include "framework/core/record.h"

#include <memory>
#include <utility>

namespace qd::framework {

// Records shared between lists (the kinds of a subject's mixed record lists): read into a new
// record, written by its own writer; a null pointer is written as null.
template <JsonRecord T>
struct JsonCodec<std::shared_ptr<const T>> {
    static void read(const Json& json, std::shared_ptr<const T>& out, const JsonPath& path) {
        auto record = std::make_shared<T>();
        T::schema().read(json, *record, path);
        out = std::move(record);
    }
    static Json write(const std::shared_ptr<const T>& value) {
        return value ? T::schema().write(*value) : Json();
    }
};

}  // namespace qd::framework
