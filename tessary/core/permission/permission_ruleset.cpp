#include "tessary/core/permission/permission_ruleset.h"

#include <QStringList>

namespace qd::tessary {

using framework::Json;

PermissionRuleset PermissionRuleset::fromConfig(const Json& map) {
    if (!map.is_object()) {
        throw PermissionFormatError(QStringLiteral("Invalid permission config: ") +
                                    framework::toQString(map.dump()));
    }
    PermissionRuleset ruleset;
    for (const auto& [key, value] : map.items()) {
        ruleset.categories.append({framework::toQString(key), PermissionConfig::fromValue(value)});
    }
    return ruleset;
}

Json PermissionRuleset::toMap() const {
    Json map = Json::object();
    for (const auto& [key, config] : categories) {
        map[key.toStdString()] = config.toMap();
    }
    return map;
}

const PermissionConfig* PermissionRuleset::category(const QString& name) const {
    for (const auto& [key, config] : categories) {
        if (key == name) {
            return &config;
        }
    }
    return nullptr;
}

QString PermissionRuleset::toString() const {
    QStringList names;
    for (const auto& entry : categories) {
        names.append(entry.first);
    }
    return QStringLiteral("PermissionRuleset(categories: %1)").arg(names.join(QStringLiteral(", ")));
}

bool PermissionRuleset::operator==(const PermissionRuleset& other) const {
    if (categories.size() != other.categories.size()) {
        return false;
    }
    for (const auto& [key, config] : categories) {
        const PermissionConfig* theirs = other.category(key);
        if (!theirs || !(*theirs == config)) {
            return false;
        }
    }
    return true;
}

}  // namespace qd::tessary
