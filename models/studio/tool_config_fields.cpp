#include "models/studio/tool_config_fields.h"

#include "models/kivo/kivo_value_rules.h"

namespace qd::models::tool_config_fields {

using framework::Json;

namespace {

[[noreturn]] void missing(const char* key) {
    throw ToolConfigFormatError(QStringLiteral("Missing or invalid ") + QString::fromLatin1(key));
}

const Json& valueOf(const Json& map, const char* key) {
    static const Json null;
    if (!map.is_object()) {
        return null;
    }
    const auto it = map.find(key);
    return it == map.end() ? null : *it;
}

}  // namespace

std::optional<qint64> optionalInteger(const Json& value) {
    return kivo_rules::optionalInteger(value);
}

qint64 requiredInteger(const Json& map, const char* key) {
    const std::optional<qint64> value = optionalInteger(valueOf(map, key));
    if (!value) {
        missing(key);
    }
    return *value;
}

QString requiredText(const Json& map, const char* key) {
    const Json& value = valueOf(map, key);
    if (!value.is_string()) {
        missing(key);
    }
    return framework::toQString(value.get_ref<const std::string&>());
}

Json compact(const Json& map) {
    Json out = Json::object();
    if (!map.is_object()) {
        return out;
    }
    for (const auto& [key, value] : map.items()) {
        if (!value.is_null()) {
            out[key] = value;
        }
    }
    return out;
}

}  // namespace qd::models::tool_config_fields
