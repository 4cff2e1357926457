#include "tessary/core/output/output_json_text.h"

#include "tessary/core/provider/models/json_values.h"
#include "tessary/core/scenario/models/json_coercion.h"

namespace qd::tessary {

QString outputValueText(const framework::Json& value) {
    if (value.is_string()) {
        const std::string& s = value.get_ref<const std::string&>();
        return QString::fromUtf8(s.data(), qsizetype(s.size()));
    }
    return jsonText(value);
}

std::optional<QString> outputMemberText(const framework::Json& object, std::string_view key) {
    const framework::Json* member = jsonMember(object, key);
    if (!member || member->is_null()) {
        return std::nullopt;
    }
    return outputValueText(*member);
}

}  // namespace qd::tessary
