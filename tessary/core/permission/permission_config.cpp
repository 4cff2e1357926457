#include "tessary/core/permission/permission_config.h"

namespace qd::tessary {

using framework::Json;

PermissionConfig PermissionConfig::fromValue(const Json& value) {
    if (value.is_string()) {
        return PermissionConfig{permissionActionFromString(framework::toQString(value.get<std::string>())),
                                nullptr};
    }
    if (value.is_object()) {
        auto nested = std::make_shared<Nested>();
        for (const auto& [key, inner] : value.items()) {
            nested->append({framework::toQString(key), fromValue(inner)});
        }
        return PermissionConfig{std::nullopt, std::move(nested)};
    }
    throw PermissionFormatError(QStringLiteral("Invalid permission config: ") +
                                framework::toQString(value.dump()));
}

Json PermissionConfig::toMap() const {
    if (action) {
        return qd::tessary::toString(*action).toStdString();
    }
    Json map = Json::object();
    if (nested) {
        for (const auto& [key, config] : *nested) {
            map[key.toStdString()] = config.toMap();
        }
    }
    return map;
}

QString PermissionConfig::toString() const {
    if (action) {
        return QStringLiteral("PermissionConfig(action: %1)").arg(qd::tessary::toString(*action));
    }
    if (nested) {
        return QStringLiteral("PermissionConfig(nested: %1 entries)").arg(nested->size());
    }
    return QStringLiteral("PermissionConfig(empty)");
}

bool PermissionConfig::operator==(const PermissionConfig& other) const {
    return action == other.action && nested == other.nested;
}

}  // namespace qd::tessary
