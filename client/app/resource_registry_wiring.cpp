#include "client/app/resource_registry_wiring.h"

#include "client/logging.h"
#include "framework/core/locator.h"
#include "framework/core/reaction.h"
#include "framework/stores/language_store.h"
#include "tessary/core/path/unified_path_service.h"
#include "tessary/core/registry/resource_registry.h"
#include "tessary/core/skills/capability_negotiator.h"
#include "tessary/core/tool/tool_manager.h"
#include "tessary/stores/resource_observability_store.h"
#include "tessary/stores/resource_registry_store.h"

#include <memory>

namespace qd::client {

namespace {

using tessary::ResourceRegistry;
using tessary::ResourceRegistryStore;

std::unique_ptr<framework::Reaction>& languageReaction() {
    static std::unique_ptr<framework::Reaction> reaction;
    return reaction;
}

}  // namespace

void registerResourceRegistry(framework::Locator& locator) {
    if (!locator.isRegistered<ResourceRegistry>()) {
        auto registry = std::make_shared<ResourceRegistry>(tessary::UnifiedPathService::instance());
        locator.registerSingleton<ResourceRegistry>(registry);
        if (!locator.isRegistered<tessary::ScenarioResourceSource>()) {
            locator.registerSingleton<tessary::ScenarioResourceSource>(registry);
        }
    }
    if (!locator.isRegistered<ResourceRegistryStore>()) {
        locator.registerSingleton<ResourceRegistryStore>(std::make_shared<ResourceRegistryStore>());
    }
    if (!locator.isRegistered<tessary::ResourceObservabilityStore>()) {
        locator.registerSingleton<tessary::ResourceObservabilityStore>(
            std::make_shared<tessary::ResourceObservabilityStore>());
    }
}

void connectNegotiator(framework::Locator& locator) {
    if (locator.isReady<ResourceRegistry>() && locator.isReady<tessary::ToolManager>()) {
        locator.get<tessary::ToolManager>()->setNegotiator(
            std::make_shared<tessary::CapabilityNegotiator>(locator.get<ResourceRegistry>()));
    }
}

void setUpRegistryLanguage(framework::Locator& locator) {
    try {
        if (!locator.isReady<ResourceRegistry>()) {
            return;
        }
        const std::shared_ptr<ResourceRegistry> registry = locator.get<ResourceRegistry>();
        if (locator.isReady<ResourceRegistryStore>()) {
            locator.get<ResourceRegistryStore>()->attachRegistry(*registry);
        }
        if (!locator.isReady<framework::LanguageStore>()) {
            return;
        }
        const std::shared_ptr<framework::LanguageStore> language = locator.get<framework::LanguageStore>();
        registry->activateLanguage(language->code().get().toLower());
        auto& reaction = languageReaction();
        if (reaction) {
            reaction->dispose();
        }
        const std::weak_ptr<framework::LanguageStore> weakLanguage = language;
        reaction = std::make_unique<framework::Reaction>(
            std::initializer_list<const framework::ObservableBase*>{&language->code()}, [weakLanguage] {
                framework::Locator& current = framework::Locator::instance();
                const auto store = weakLanguage.lock();
                if (store && current.isReady<ResourceRegistry>()) {
                    current.get<ResourceRegistry>()->activateLanguage(store->code().get().toLower());
                }
            });
    } catch (const std::exception& error) {
        qCWarning(lcClient).noquote()
            << "ResourceRegistry language setup failed (non-fatal): " + QString::fromUtf8(error.what());
    }
}

void tearDownResourceRegistry(framework::Locator& locator) {
    if (auto& reaction = languageReaction()) {
        reaction->dispose();
        reaction.reset();
    }
    if (locator.isReady<ResourceRegistryStore>()) {
        locator.get<ResourceRegistryStore>()->detachRegistry();
    }
    if (locator.isReady<ResourceRegistry>()) {
        locator.get<ResourceRegistry>()->reset();
    }
    if (locator.isRegistered<tessary::ResourceObservabilityStore>()) {
        locator.unregister<tessary::ResourceObservabilityStore>();
    }
}

}  // namespace qd::client
