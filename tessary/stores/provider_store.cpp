#include "tessary/stores/provider_store.h"

#include "framework/core/errors.h"
#include "tessary/core/provider/config/provider_definition_loader.h"
#include "tessary/core/provider/provider_errors.h"

#include <QPointer>

#include <exception>

namespace qd::tessary {

namespace {

QString optionalText(const std::optional<QString>& value) {
    return value ? *value : QStringLiteral("null");
}

QString boolText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// The text of a failure as the store reports it.
QString failureText(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const ProviderError& error) {
        return error.text();
    } catch (const framework::Error& error) {
        return error.message();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

}  // namespace

void ProviderState::addProviderWithModels(const QString& providerId, const Provider& provider) {
    providers.insert(providerId, provider);
    for (const auto& [modelId, model] : provider.models) {
        models.insert(providerId + u'/' + modelId, model);
    }
}

ApiKeySaver::~ApiKeySaver() = default;

ProviderStore::ProviderStore(QObject* parent) : QObject(parent) {}

ProviderStore::~ProviderStore() = default;

QList<Provider> ProviderStore::enabledProviders() const {
    QList<Provider> out;
    for (const auto& [id, provider] : providers_.get()) {
        if (provider.enabled) {
            out.append(provider);
        }
    }
    return out;
}

QList<Model> ProviderStore::getModelsForProvider(const QString& providerId) const {
    QList<Model> out;
    for (const auto& [key, model] : models_.get()) {
        if (model.providerID == providerId) {
            out.append(model);
        }
    }
    return out;
}

bool ProviderStore::hasAPIKey(const QString& providerId) const {
    const Provider* provider = providers_.get().find(providerId);
    return provider && provider->key && !provider->key->isEmpty();
}

void ProviderStore::clear() {
    merchantProviders_.reset();
    framework::ObservableBatch batch;
    batch.set(providers_, ProviderMap());
    batch.set(models_, ModelsByKey());
    batch.set(currentModel_, std::optional<Model>());
    batch.set(isLoading_, false);
    batch.set(errorMessage_, std::optional<QString>());
}

void ProviderStore::setCurrentModel(std::optional<Model> model) {
    currentModel_.set(std::move(model));
}

void ProviderStore::addProvider(const QString& providerId, Provider provider) {
    ProviderMap providers = providers_.get();
    providers.insert(providerId, std::move(provider));
    providers_.set(std::move(providers));
}

void ProviderStore::addModel(const QString& key, Model model) {
    ModelsByKey models = models_.get();
    models.insert(key, std::move(model));
    models_.set(std::move(models));
}

ProviderState ProviderStore::withProviderConfig(const ProviderState& state, const ProviderMap& configured) {
    ProviderState out;
    for (const auto& [id, parsed] : configured) {
        Provider provider = parsed;
        if (const Provider* old = state.providers.find(id)) {
            provider.key = old->key;
            provider.enabled = old->enabled;
        }
        out.addProviderWithModels(id, provider);
    }
    if (state.currentModel) {
        out.currentModel = out.models.value(state.currentModel->uniqueKey());
    }
    return out;
}

void ProviderStore::refreshFromProviderConfigJson(const QString& text) {
    std::optional<ProviderMap> configured = ProviderDefinitionLoader::loadFromJsonString(text);
    if (!configured || configured->isEmpty()) {
        return;
    }
    merchantProviders_ = configured;
    replaceState(withProviderConfig(state(), *configured));
}

QCoro::Task<> ProviderStore::saveAPIKey(QString providerId, QString apiKey) {
    QPointer<ProviderStore> self(this);
    std::exception_ptr failure;
    try {
        if (!keySaver_) {
            throw framework::Error(QStringLiteral("no provider manager to save the key"));
        }
        co_await keySaver_->saveAPIKey(providerId, apiKey);
        if (!self) {
            co_return;
        }
        if (const Provider* known = providers_.get().find(providerId)) {
            Provider provider = *known;
            provider.key = apiKey;
            ProviderMap providers = providers_.get();
            providers.insert(providerId, std::move(provider));
            providers_.set(std::move(providers));
        }
        errorMessage_.set(std::nullopt);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (self) {
            errorMessage_.set(QStringLiteral("Failed to save API Key: ") + failureText(failure));
        }
        std::rethrow_exception(failure);
    }
}

ProviderState ProviderStore::state() const {
    return ProviderState{providers_.get(), models_.get(), currentModel_.get()};
}

void ProviderStore::replaceState(ProviderState state) {
    framework::ObservableBatch batch;
    batch.set(providers_, std::move(state.providers));
    batch.set(models_, std::move(state.models));
    batch.set(currentModel_, std::move(state.currentModel));
}

QString ProviderStore::toString() const {
    const std::optional<Model>& current = currentModel_.get();
    return QStringList{
        QStringLiteral("providers: ") + providers_.get().toString(),
        QStringLiteral("models: ") + models_.get().toString(),
        QStringLiteral("currentModel: ") + (current ? current->toString() : QStringLiteral("null")),
        QStringLiteral("thinkingEnabled: ") + boolText(thinkingEnabled_.get()),
        QStringLiteral("isLoading: ") + boolText(isLoading_.get()),
        QStringLiteral("errorMessage: ") + optionalText(errorMessage_.get()),
    }
        .join(QStringLiteral(",\n"));
}

}  // namespace qd::tessary
