#include "tessary/core/permission/permission_config.h"

#include <QHashFunctions>

#include <algorithm>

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
    if (action != other.action || bool(nested) != bool(other.nested)) {
        return false;
    }
    if (!nested || nested == other.nested) {
        return true;
    }
    if (nested->size() != other.nested->size()) {
        return false;
    }
    for (const auto& [key, config] : *nested) {
        const auto theirs = std::find_if(other.nested->cbegin(), other.nested->cend(),
                                         [&](const auto& entry) { return entry.first == key; });
        if (theirs == other.nested->cend() || !(theirs->second == config)) {
            return false;
        }
    }
    return true;
}

size_t PermissionConfig::hash() const {
    size_t value = action ? ::qHash(int(*action) + 1) : 0;
    if (nested) {
        size_t entries = ::qHash(nested->size());
        for (const auto& [key, inner] : *nested) {
            // Summed, so the order of the keys does not matter.
            entries += ::qHash(key) * 31 + inner.hash();
        }
        value ^= entries;
    }
    return value;
}

}  // namespace qd::tessary
