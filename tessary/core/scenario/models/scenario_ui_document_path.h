#pragma once

#include "framework/core/json.h"
#include "tessary/core/scenario/models/json_coercion.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>

// Helpers the scenario UI document's checks share; not part of the model's interface.

namespace qd::tessary::ui_document {

using framework::Json;

// The path of a value in a document as findings show it ("$.layout.children[2].style"). Paths
// live on the stack as a chain to their parent; text is made only for a finding.
class DocPath {
public:
    explicit DocPath(std::string_view root) : root_(root) {}
    DocPath(const DocPath& parent, std::string_view key) : parent_(&parent), key_(key) {}
    DocPath(const DocPath& parent, std::size_t index) : parent_(&parent), index_(index), isIndex_(true) {}
    DocPath& operator=(const DocPath&) = delete;

    QString toString() const;

private:
    void append(std::string& out) const;

    const DocPath* parent_ = nullptr;
    std::string_view root_;
    std::string_view key_;
    std::size_t index_ = 0;
    bool isIndex_ = false;
};

// The trimmed text of `map[key]`, or none (see jsonTextView).
inline std::optional<std::string_view> textOf(const Json& map, std::string_view key, std::string& scratch) {
    const Json* value = jsonMember(map, key);
    return value == nullptr ? std::nullopt : jsonTextView(*value, scratch);
}

// Lower-cased text (Unicode-aware when the text is not ASCII).
std::string lowerText(std::string_view text);

// The lower-cased text of a map's "type", or an empty text when it has none.
std::string lowerType(const Json& map);

// Every text is compared with sets of ASCII names.
template <std::size_t N>
bool isOneOf(std::string_view text, const std::string_view (&names)[N]) {
    for (std::string_view name : names) {
        if (text == name) {
            return true;
        }
    }
    return false;
}

}  // namespace qd::tessary::ui_document
