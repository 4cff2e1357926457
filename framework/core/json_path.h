#pragma once

#include "framework/core/errors.h"
#include "framework/core/json.h"

#include <cstddef>
#include <string_view>

namespace qd::framework {

// Where a value sits inside a JSON document while it is being read or written: "page.size",
// "roles[2]", "[3].id". Paths live on the stack as a chain to their parent, so following a
// document costs nothing until an error needs the text.
class JsonPath {
public:
    JsonPath() = default;
    JsonPath(const JsonPath& parent, std::string_view key) noexcept
        : parent_(&parent), key_(key), depth_(parent.depth_ + 1) {}
    JsonPath(const JsonPath& parent, std::size_t index) noexcept
        : parent_(&parent), index_(index), isIndex_(true), depth_(parent.depth_ + 1) {}

    // A path refers to its parent's storage; copies would dangle.
    JsonPath(const JsonPath&) = delete;
    JsonPath& operator=(const JsonPath&) = delete;

    bool isRoot() const noexcept { return parent_ == nullptr; }
    int depth() const noexcept { return depth_; }

    // Dotted text of the path, empty for the document itself.
    QString toString() const;

    // "Key 'page.size' <reason>", or "Value <reason>" for the document itself.
    JsonError error(const QString& reason) const;

    [[noreturn]] void fail(const QString& reason) const;
    // "Key 'id' must be a number, got string".
    [[noreturn]] void failType(const char* expected, const Json& got) const;
    // This path names a required key that the object lacks.
    [[noreturn]] void failMissing() const;

private:
    const JsonPath* parent_ = nullptr;
    std::string_view key_;
    std::size_t index_ = 0;
    bool isIndex_ = false;
    int depth_ = 0;
};

}  // namespace qd::framework
