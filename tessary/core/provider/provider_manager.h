#pragma once

#include "framework/core/keyed_async_lock.h"
#include "tessary/core/provider/auth/built_in_keys.h"
#include "tessary/core/provider/chat_stream.h"
#include "tessary/core/provider/config/provider_addresses.h"
#include "tessary/core/provider/config/tessary_config.h"
#include "tessary/core/provider/models/chat_completion.h"
#include "tessary/core/provider/models/message.h"
#include "tessary/core/provider/models/provider_maps.h"
#include "tessary/core/provider/option_map.h"
#include "tessary/core/provider/provider_factory.h"
#include "tessary/stores/provider_store.h"

#include <QHash>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace qd::plat {
class Preferences;
class SecureStore;
}  // namespace qd::plat

namespace qd::tessary {

class AuthManager;
class BaseProvider;
class ConfigLoader;

// Where the manager finds what it works with. Tests replace the catalogue and the factory.
struct ProviderManagerServices {
    std::shared_ptr<plat::SecureStore> secureStore;
    std::shared_ptr<plat::Preferences> preferences;
    ProviderFactory providerFactory = createProvider;
    // The provider catalogue; none when it cannot be read.
    std::function<QCoro::Task<std::optional<ProviderMap>>()> loadCatalogue;
    // The installation's key table; empty as shipped (the start-up fills it from the deployment
    // settings).
    BuiltInKeys builtInKeys;
    ProviderAddresses addresses = ProviderAddresses::load();
};

// The one way the application talks to language models. It fills the provider store from the
// catalogue, the framework configuration and the stored keys, picks a default model, and sends a
// call to the provider instance of its provider id after preparing the conversation and options
// for the model.
//
// The store's state is always replaced whole: initialisation, a reload and every key load build
// the new providers aside and swap them in, so a call never finds the store half filled or empty
// because a reload is running, and a reload applies the merchant configuration again. These
// changes run one at a time.
//
// Create with std::make_shared: calls and streams keep the manager alive until they finish.
class ProviderManager final : public ApiKeySaver, public std::enable_shared_from_this<ProviderManager> {
public:
    static constexpr QStringView kTraceHeader = u"X-Trace-Id";

    ProviderManager(std::shared_ptr<ProviderStore> store, ProviderManagerServices services);
    ~ProviderManager() override;
    ProviderManager(const ProviderManager&) = delete;
    ProviderManager& operator=(const ProviderManager&) = delete;

    // Loads catalogue, configuration and keys once; later calls return at once. A failure of the
    // credential store leaves the manager uninitialised; a missing catalogue does not.
    QCoro::Task<> initialize();
    bool isInitialized() const { return initialized_; }

    // One call to the model `modelId` of `providerId` (the provider's own model id). Fails with
    // ProviderException "Provider <id> not found", "Model <id> not found" or
    // "API Key for <id> not found", NotImplementedError "Provider <id> is not supported", or the
    // provider's own failure.
    QCoro::Task<ChatCompletionResponse> chatCompletions(QList<Message> messages, QString modelId,
                                                        OptionMap options, QString providerId);
    // The same call, streamed; nothing happens (and nothing fails) before the stream is read.
    ChunkStream streamChatCompletions(QList<Message> messages, QString modelId, OptionMap options,
                                      QString providerId);

    std::optional<Provider> getProvider(const QString& providerId) const;
    std::optional<Model> getModel(const QString& providerId, const QString& modelId) const;
    // The configured default model ("<providerId>/<modelId>"), else the first model of the first
    // enabled provider that has models.
    QCoro::Task<std::optional<Model>> getDefaultModel();
    // Models of enabled providers, sorted.
    QList<Model> getAvailableModels() const;
    // Models of the preferred families first ("claude-sonnet-4", "gpt-4o", "gemini-2.5", in this
    // order), the rest by id, descending.
    static QList<Model> sortModels(QList<Model> models);

    // Stores the key and loads all keys into the store again.
    QCoro::Task<> saveAPIKey(QString providerId, QString apiKey) override;
    // Reads catalogue, configuration and keys again, applies the merchant configuration on top and
    // makes the default model the current one. Calls meanwhile see the old state, which the new
    // one replaces in one step. When the catalogue cannot be read the store keeps what it has.
    QCoro::Task<> reloadProviders();

    // A copy of the options whose "headers" carry "X-Trace-Id": the "traceId" option, else the
    // header already given, else a new random UUID.
    static OptionMap withTransferTraceId(const OptionMap& options);

    // Empties the store and drops the provider instances; running calls finish on their own.
    void dispose();

private:
    struct PreparedCall;

    static QCoro::Task<ChatCompletionResponse> runChat(std::shared_ptr<ProviderManager> self,
                                                       QList<Message> messages, QString modelId,
                                                       OptionMap options, QString providerId);
    static ChunkStream runStream(std::shared_ptr<ProviderManager> self, QList<Message> messages,
                                 QString modelId, OptionMap options, QString providerId);
    QCoro::Task<PreparedCall> prepareCall(QList<Message> messages, QString modelId, OptionMap options,
                                          QString providerId);

    // Whether loading keeps the model chosen before (when the new state has it) or starts over
    // with the default model.
    enum class CurrentModel { Keep, ChooseAfresh };

    void createComponents();
    // False when the catalogue could not be read (nothing changed then).
    QCoro::Task<bool> loadProviders(CurrentModel current);
    ProviderState catalogueState(const ProviderMap& definitions, const TessaryConfig& config) const;
    void attachKeys(ProviderState& state, const QHash<QString, QString>& stored) const;
    std::optional<Model> defaultModelIn(const ProviderState& state, const TessaryConfig& config) const;
    std::shared_ptr<BaseProvider> providerInstance(const QString& providerId);
    OptionMap buildEffectiveOptions(const OptionMap& options, const QString& apiKey, const QString& modelId,
                                    const Provider& provider) const;

    std::shared_ptr<ProviderStore> store_;
    ProviderManagerServices services_;
    std::unique_ptr<AuthManager> auth_;
    std::unique_ptr<ConfigLoader> configLoader_;
    QHash<QString, std::shared_ptr<BaseProvider>> instances_;
    framework::KeyedAsyncLock stateLock_;
    bool initialized_ = false;
};

}  // namespace qd::tessary
