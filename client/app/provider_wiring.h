#pragma once

#include "client/app/api_key_setup.h"

#include <qcoro/qcorotask.h>

#include <memory>

namespace qd::plat {
class PluginRegistry;
}
namespace qd::tessary {
class ProviderManager;
class ProviderStore;
}  // namespace qd::tessary

namespace qd::client {

// The start-up's key step served by the provider layer: keys of LLM providers go through the
// provider store (which marks the provider as custom), the web-search key through the manager.
class ProviderLayerKeyTarget final : public ProviderKeyTarget {
public:
    ProviderLayerKeyTarget(std::shared_ptr<tessary::ProviderStore> store,
                           std::shared_ptr<tessary::ProviderManager> manager,
                           std::shared_ptr<plat::SecureStore> secureStore);

    QCoro::Task<std::optional<QString>> storedKey(QString providerId) override;
    QCoro::Task<> saveApiKey(QString providerId, QString key, bool webSearch) override;
    QCoro::Task<> refreshFromProviderConfigJson(QString json) override;
    QString keyReport(const QString& providerId) const override;

private:
    std::shared_ptr<tessary::ProviderStore> store_;
    std::shared_ptr<tessary::ProviderManager> manager_;
    std::shared_ptr<plat::SecureStore> secureStore_;
};

// Registers the provider store, then the provider manager over the platform's secure store and
// preferences (initialised right after its registration: catalogue and stored keys), then the key
// target of the start-up's key step (unless one is registered already).
QCoro::Task<> registerProviderLayer(plat::PluginRegistry* platform);

// Starts reloading the provider definitions for the environment now selected; not awaited.
void reloadProvidersInBackground();

}  // namespace qd::client
