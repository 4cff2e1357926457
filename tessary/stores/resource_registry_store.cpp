#include "tessary/stores/resource_registry_store.h"

#include "tessary/core/logging.h"
#include "tessary/core/registry/resource_registry.h"

namespace qd::tessary {

ResourceRegistryStore::~ResourceRegistryStore() {
    if (registry_ && listener_) {
        registry_->removeListener(*listener_);
    }
}

void ResourceRegistryStore::attachRegistry(ResourceRegistry& registry) {
    if (registry_ == &registry) {
        return;
    }
    detachRegistry();
    registry_ = &registry;
    listener_ = registry.addListener([this] { syncFromRegistry(); });
    if (registry.isPreloaded()) {
        syncFromRegistry();
    }
    qCDebug(lcTessary) << "ResourceRegistryStore: attached to ResourceRegistry";
}

void ResourceRegistryStore::detachRegistry() {
    if (registry_ && listener_) {
        registry_->removeListener(*listener_);
    }
    registry_ = nullptr;
    listener_.reset();
    clearLists();
    qCDebug(lcTessary) << "ResourceRegistryStore: detached";
}

QList<SkillInfo> ResourceRegistryStore::activeSkills() const {
    return registry_ ? registry_->activeSkills() : skills_.get();
}

void ResourceRegistryStore::clearLists() {
    framework::ObservableBatch batch;
    batch.set(skills_, QList<SkillInfo>());
    batch.set(plugins_, QList<AgenticPlugin>());
    batch.set(scenarios_, QList<AgenticScenario>());
}

void ResourceRegistryStore::syncFromRegistry() {
    if (!registry_) {
        return;
    }
    if (!registry_->isPreloaded()) {
        // Only a reset takes a registry back to not preloaded: its account is gone.
        clearLists();
        return;
    }
    const QList<SkillInfo> skills = registry_->activeSkills();
    const QList<AgenticPlugin> plugins = registry_->activePlugins();
    const QList<AgenticScenario> scenarios = registry_->activeScenarios();
    {
        framework::ObservableBatch batch;
        batch.set(skills_, skills);
        batch.set(plugins_, plugins);
        batch.set(scenarios_, scenarios);
        batch.set(isSynced_, true);
    }
    qCDebug(lcTessary).noquote()
        << QStringLiteral(
               "ResourceRegistryStore ← registry: skills=%1, plugins=%2, scenarios=%3 "
               "(lang=%4, kivo=%5)")
               .arg(skills.size())
               .arg(plugins.size())
               .arg(scenarios.size())
               .arg(registry_->activeLanguage(), registry_->activeKivoId().value_or(QStringLiteral("none")));
}

}  // namespace qd::tessary
