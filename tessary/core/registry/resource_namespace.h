#pragma once

#include <QHashFunctions>
#include <QString>

#include <optional>

namespace qd::tessary {

enum class ResourceScope { system, account, kivo };

// "ResourceScope.system", ...
QString resourceScopeText(ResourceScope scope);

// One namespace of the resource registry: the system packages of one language, the account's own,
// or one assistant workspace's. Identified by its key: "system:<language>", "account", "kivo:<id>".
struct ResourceNamespace {
    ResourceScope scope = ResourceScope::account;
    // Set for system namespaces only.
    std::optional<QString> language;
    // The workspace's folder name; set for kivo namespaces only.
    std::optional<QString> kivoId;

    static ResourceNamespace system(const QString& language) { return {ResourceScope::system, language, {}}; }
    static ResourceNamespace account() { return {ResourceScope::account, {}, {}}; }
    static ResourceNamespace kivo(const QString& kivoId) { return {ResourceScope::kivo, {}, kivoId}; }

    QString key() const;
    QString toString() const { return key(); }
    bool operator==(const ResourceNamespace& other) const { return key() == other.key(); }
    friend size_t qHash(const ResourceNamespace& ns, size_t seed = 0) noexcept {
        return qHash(ns.key(), seed);
    }
};

}  // namespace qd::tessary
