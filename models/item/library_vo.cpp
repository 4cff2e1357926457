#include "models/item/library_vo.h"

#include "models/kivo/kivo_value_rules.h"

namespace qd::models {

std::optional<qint64> LibraryRawVo::integer(const char* key) const {
    const framework::Json& value = kivo_rules::at(raw_, key);
    if (value.is_boolean() || value.is_object() || value.is_array()) {
        // Their text forms are never decimal integers.
        return std::nullopt;
    }
    return kivo_rules::optionalInteger(value);
}

std::optional<QString> LibraryRawVo::text(const char* key) const {
    return kivo_rules::optionalText(kivo_rules::at(raw_, key));
}

}  // namespace qd::models
