#pragma once

#include "framework/core/observable.h"
#include "tessary/core/provider/models/provider_maps.h"

#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qd::tessary {

// What the provider store holds, as one value: built aside and swapped in whole, so that readers
// never see a half-filled store.
struct ProviderState {
    ProviderMap providers;
    ModelsByKey models;  // keyed by Model::uniqueKey()
    std::optional<Model> currentModel;

    // Puts a provider and its models in: models under "<providerId>/<model id>".
    void addProviderWithModels(const QString& providerId, const Provider& provider);
};

// Stores an API key and loads the keys into the store again: the provider manager.
class ApiKeySaver {
public:
    virtual ~ApiKeySaver();
    virtual QCoro::Task<> saveAPIKey(QString providerId, QString apiKey) = 0;
};

// The observable state of the provider layer: the providers and models the application knows,
// the model chat uses and the error of the last key save. Every action applies its changes as one
// batch. UI thread only.
class ProviderStore : public QObject {
    Q_OBJECT

public:
    explicit ProviderStore(QObject* parent = nullptr);
    ~ProviderStore() override;

    const framework::Observable<ProviderMap>& providers() const { return providers_; }
    const framework::Observable<ModelsByKey>& models() const { return models_; }
    const framework::Observable<std::optional<Model>>& currentModel() const { return currentModel_; }
    // Always false: the application has no thinking mode.
    const framework::Observable<bool>& thinkingEnabled() const { return thinkingEnabled_; }
    // Nothing sets it; clear() resets it.
    const framework::Observable<bool>& isLoading() const { return isLoading_; }
    // "Failed to save API Key: ..." after a failed saveAPIKey, none after a successful one.
    const framework::Observable<std::optional<QString>>& errorMessage() const { return errorMessage_; }

    // Computed on every read.
    QList<Provider> enabledProviders() const;
    QList<Model> getModelsForProvider(const QString& providerId) const;
    // The store holds the provider and its key is set and not empty.
    bool hasAPIKey(const QString& providerId) const;

    // Empties providers, models and the current model; resets the flags and the error, and
    // forgets the merchant configuration.
    void clear();
    // Not checked against `models`.
    void setCurrentModel(std::optional<Model> model);
    void addProvider(const QString& providerId, Provider provider);
    void addModel(const QString& key, Model model);

    // Applies the merchant's provider configuration (catalogue form, also wrapped in a JSON
    // string): it replaces the providers and models; a provider that was there keeps its key and
    // enabled flag, a new one comes in disabled and without key; the current model is looked up
    // again by its key. A text that gives no providers changes nothing. The configuration is
    // remembered, so that a reload of the catalogue applies it again.
    void refreshFromProviderConfigJson(const QString& text);

    // Saves the key through the provider manager, which loads all keys into this store again,
    // then puts the key on the provider when the store holds it. A failure sets errorMessage and
    // passes on.
    QCoro::Task<> saveAPIKey(QString providerId, QString apiKey);

    // The whole state, and its replacement as one batch.
    ProviderState state() const;
    void replaceState(ProviderState state);

    // The merchant configuration applied last, none before the first or after clear().
    const std::optional<ProviderMap>& merchantProviders() const { return merchantProviders_; }
    // `state` with a merchant configuration applied (see refreshFromProviderConfigJson).
    static ProviderState withProviderConfig(const ProviderState& state, const ProviderMap& configured);

    // The manager registers itself here; null detaches.
    void setKeySaver(ApiKeySaver* saver) { keySaver_ = saver; }
    ApiKeySaver* keySaver() const { return keySaver_; }

    // The six fields as "name: value", joined by ",\n". Keys never show.
    QString toString() const;

private:
    framework::Observable<ProviderMap> providers_;
    framework::Observable<ModelsByKey> models_;
    framework::Observable<std::optional<Model>> currentModel_;
    framework::Observable<bool> thinkingEnabled_{false};
    framework::Observable<bool> isLoading_{false};
    framework::Observable<std::optional<QString>> errorMessage_;

    std::optional<ProviderMap> merchantProviders_;
    ApiKeySaver* keySaver_ = nullptr;
};

}  // namespace qd::tessary
