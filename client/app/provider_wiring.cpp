#include "client/app/provider_wiring.h"

#include "client/logging.h"
#include "framework/config/deployment_settings.h"
#include "framework/core/locator.h"
#include "framework/core/uncaught_error.h"
#include "plat/plugin_registry.h"
#include "plat/services/preferences.h"
#include "plat/services/secure_store.h"
#include "tessary/core/provider/auth/auth_manager.h"
#include "tessary/core/provider/provider_manager.h"
#include "tessary/stores/provider_store.h"

namespace qd::client {

using framework::Locator;

ProviderLayerKeyTarget::ProviderLayerKeyTarget(std::shared_ptr<tessary::ProviderStore> store,
                                               std::shared_ptr<tessary::ProviderManager> manager,
                                               std::shared_ptr<plat::SecureStore> secureStore)
    : store_(std::move(store)), manager_(std::move(manager)), secureStore_(std::move(secureStore)) {}

QCoro::Task<std::optional<QString>> ProviderLayerKeyTarget::storedKey(QString providerId) {
    tessary::AuthManager keys(secureStore_);
    co_return co_await keys.getAPIKey(std::move(providerId));
}

QCoro::Task<> ProviderLayerKeyTarget::saveApiKey(QString providerId, QString key, bool webSearch) {
    if (webSearch) {
        co_await manager_->saveAPIKey(std::move(providerId), std::move(key));
    } else {
        co_await store_->saveAPIKey(std::move(providerId), std::move(key));
    }
}

QCoro::Task<> ProviderLayerKeyTarget::refreshFromProviderConfigJson(QString json) {
    store_->refreshFromProviderConfigJson(json);
    co_return;
}

QString ProviderLayerKeyTarget::keyReport(const QString& providerId) const {
    QStringList keyed;
    const QList<tessary::Model> models = manager_->getAvailableModels();
    for (const tessary::Model& model : models) {
        if (store_->hasAPIKey(model.providerID)) {
            keyed << model.name + QStringLiteral(" (") + model.id + u')';
        }
    }
    return QStringLiteral("provider %1 has a key: %2; available models: %3; models with a key: %4")
        .arg(providerId, store_->hasAPIKey(providerId) ? QStringLiteral("yes") : QStringLiteral("no"))
        .arg(models.size())
        .arg(keyed.join(QStringLiteral(", ")));
}

QCoro::Task<> registerProviderLayer(plat::PluginRegistry* platform) {
    auto& locator = Locator::instance();
    const auto store = std::make_shared<tessary::ProviderStore>();
    locator.registerSingleton(store);

    tessary::ProviderManagerServices services;
    services.secureStore = platform->find<plat::SecureStore>();
    services.preferences = platform->find<plat::Preferences>();
    services.builtInKeys =
        tessary::BuiltInKeys(ApiKeySettings::load(QProcessEnvironment::systemEnvironment(),
                                                  framework::DeploymentSettings::defaultFilePath())
                                 .keyTable);
    const auto manager = std::make_shared<tessary::ProviderManager>(store, std::move(services));
    locator.registerSingleton(manager);
    co_await manager->initialize();

    // A key target registered beforehand (tests record the keys there) is kept.
    if (!locator.isRegistered<ProviderKeyTarget>()) {
        locator.registerSingleton<ProviderKeyTarget>(
            std::make_shared<ProviderLayerKeyTarget>(store, manager, platform->find<plat::SecureStore>()));
    }
}

void reloadProvidersInBackground() {
    auto& locator = Locator::instance();
    if (!locator.isReady<tessary::ProviderManager>()) {
        return;
    }
    framework::detachTask(locator.get<tessary::ProviderManager>()->reloadProviders(),
                          QStringLiteral("reloading the providers"));
}

}  // namespace qd::client
