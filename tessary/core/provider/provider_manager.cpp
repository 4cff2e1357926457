#include "tessary/core/provider/provider_manager.h"

#include "tessary/core/logging.h"
#include "tessary/core/provider/auth/auth_manager.h"
#include "tessary/core/provider/config/config_loader.h"
#include "tessary/core/provider/config/provider_definition_loader.h"
#include "tessary/core/provider/models/json_values.h"
#include "tessary/core/provider/providers/base_provider.h"
#include "tessary/core/provider/transform/message_transformer.h"
#include "tessary/core/provider/transform/parameter_adapter.h"
#include "tessary/core/provider/transform/reasoning_policy.h"

#include <QUuid>

#include <algorithm>
#include <array>

namespace qd::tessary {

namespace {

using framework::Json;

// The one key under which changes of the provider state queue up.
const QString kStateKey = QStringLiteral("providers");

constexpr std::array<QStringView, 3> kPreferredFamilies{u"claude-sonnet-4", u"gpt-4o", u"gemini-2.5"};

int familyPosition(const Model& model) {
    for (std::size_t i = 0; i < kPreferredFamilies.size(); ++i) {
        if (model.id.contains(kPreferredFamilies[i])) {
            return int(i);
        }
    }
    return -1;
}

}  // namespace

struct ProviderManager::PreparedCall {
    std::shared_ptr<BaseProvider> instance;
    QList<Message> messages;
    OptionMap options;
};

ProviderManager::ProviderManager(std::shared_ptr<ProviderStore> store, ProviderManagerServices services)
    : store_(std::move(store)), services_(std::move(services)) {
    if (!services_.loadCatalogue) {
        services_.loadCatalogue = &ProviderDefinitionLoader::loadFromAssets;
    }
    store_->setKeySaver(this);
}

ProviderManager::~ProviderManager() {
    if (store_->keySaver() == this) {
        store_->setKeySaver(nullptr);
    }
}

void ProviderManager::createComponents() {
    if (!auth_) {
        auth_ = std::make_unique<AuthManager>(services_.secureStore);
    }
    if (!configLoader_) {
        configLoader_ = std::make_unique<ConfigLoader>(services_.preferences);
    }
}

QCoro::Task<> ProviderManager::initialize() {
    if (initialized_) {
        co_return;
    }
    auto self = shared_from_this();
    // A second caller waits for the first and then finds the work done.
    auto guard = co_await stateLock_.acquire(kStateKey);
    if (initialized_) {
        co_return;
    }
    createComponents();
    co_await auth_->initialize();
    co_await configLoader_->initialize();
    co_await loadProviders(CurrentModel::Keep);
    initialized_ = true;
}

QCoro::Task<> ProviderManager::reloadProviders() {
    auto self = shared_from_this();
    auto guard = co_await stateLock_.acquire(kStateKey);
    createComponents();
    if (co_await loadProviders(CurrentModel::ChooseAfresh)) {
        qCInfo(lcTessary).noquote() << "✅ ProviderManager: providers reloaded";
    }
}

QCoro::Task<> ProviderManager::saveAPIKey(QString providerId, QString apiKey) {
    auto self = shared_from_this();
    if (!initialized_) {
        co_await initialize();
    }
    auto guard = co_await stateLock_.acquire(kStateKey);
    co_await auth_->saveAPIKey(providerId, apiKey);
    const QHash<QString, QString> stored = co_await auth_->getAllAPIKeys();
    ProviderState state = store_->state();
    attachKeys(state, stored);
    store_->replaceState(std::move(state));
}

QCoro::Task<bool> ProviderManager::loadProviders(CurrentModel current) {
    const TessaryConfig config = co_await configLoader_->loadConfig();
    const std::optional<ProviderMap> definitions = co_await services_.loadCatalogue();
    if (!definitions) {
        qCCritical(lcTessary).noquote() << "❌ Failed to load providers from assets";
        co_return false;
    }
    const QHash<QString, QString> stored = co_await auth_->getAllAPIKeys();

    // Nothing waits from here on: the store changes in one step, and a merchant configuration
    // applied while the reads above were running is part of it.
    ProviderState state = catalogueState(*definitions, config);
    if (const std::optional<ProviderMap>& merchant = store_->merchantProviders()) {
        state = ProviderStore::withProviderConfig(state, *merchant);
    }
    attachKeys(state, stored);
    if (current == CurrentModel::Keep) {
        if (const std::optional<Model>& chosen = store_->currentModel().get()) {
            state.currentModel = state.models.value(chosen->uniqueKey());
        }
    }
    const bool autoSelected = !state.currentModel;
    if (autoSelected) {
        state.currentModel = defaultModelIn(state, config);
    }
    store_->replaceState(state);
    if (autoSelected && state.currentModel) {
        qCInfo(lcTessary).noquote() << "✅ Auto-selected model:" << state.currentModel->uniqueKey();
    }
    co_return true;
}

ProviderState ProviderManager::catalogueState(const ProviderMap& definitions,
                                              const TessaryConfig& config) const {
    ProviderState state;
    for (const auto& [id, definition] : definitions) {
        Provider provider;
        provider.id = definition.id;
        provider.name = definition.name;
        provider.env = definition.env;
        provider.models = definition.models;
        provider.source = ProviderSource::custom;
        const ProviderConfig* configured = config.provider ? config.provider->find(id) : nullptr;
        provider.options = configured ? *configured : definition.options;
        provider.enabled = !config.disabled_providers.contains(id);
        state.addProviderWithModels(id, provider);
    }
    return state;
}

void ProviderManager::attachKeys(ProviderState& state, const QHash<QString, QString>& stored) const {
    ProviderMap providers;
    for (const auto& [id, provider] : state.providers) {
        const auto storedKey = stored.constFind(id);
        std::optional<QString> key = storedKey != stored.constEnd()
                                         ? std::optional<QString>(storedKey.value())
                                         : getAPIKey(provider, services_.builtInKeys);
        if (storedKey == stored.constEnd() && (!key || key->isEmpty())) {
            providers.insert(id, provider);
            continue;
        }
        Provider withKey = provider;
        withKey.key = std::move(key);
        providers.insert(id, std::move(withKey));
    }
    state.providers = std::move(providers);
}

std::optional<Model> ProviderManager::defaultModelIn(const ProviderState& state,
                                                     const TessaryConfig& config) const {
    if (config.model) {
        const QStringList parts = config.model->split(u'/');
        if (parts.size() == 2) {
            return state.models.value(parts[0] + u'/' + parts[1]);
        }
    }
    for (const auto& [id, provider] : state.providers) {
        if (provider.enabled && !provider.models.isEmpty()) {
            return provider.models.begin()->second;
        }
    }
    return std::nullopt;
}

QCoro::Task<std::optional<Model>> ProviderManager::getDefaultModel() {
    auto self = shared_from_this();
    createComponents();
    const TessaryConfig config = co_await configLoader_->loadConfig();
    co_return defaultModelIn(store_->state(), config);
}

std::optional<Provider> ProviderManager::getProvider(const QString& providerId) const {
    return store_->providers().get().value(providerId);
}

std::optional<Model> ProviderManager::getModel(const QString& providerId, const QString& modelId) const {
    return store_->models().get().value(providerId + u'/' + modelId);
}

QList<Model> ProviderManager::getAvailableModels() const {
    const ProviderMap& providers = store_->providers().get();
    QList<Model> models;
    for (const auto& [key, model] : store_->models().get()) {
        const Provider* provider = providers.find(model.providerID);
        if (provider && provider->enabled) {
            models.append(model);
        }
    }
    return sortModels(std::move(models));
}

QList<Model> ProviderManager::sortModels(QList<Model> models) {
    std::stable_sort(models.begin(), models.end(), [](const Model& a, const Model& b) {
        const int pa = familyPosition(a);
        const int pb = familyPosition(b);
        if (pa >= 0 && pb >= 0) {
            return pa < pb;
        }
        if (pa >= 0 || pb >= 0) {
            return pa >= 0;
        }
        return a.id > b.id;
    });
    return models;
}

OptionMap ProviderManager::withTransferTraceId(const OptionMap& options) {
    OptionMap copy = options.is_object() ? options : OptionMap::object();
    Json headers = Json::object();
    if (const Json* given = optionValue(copy, "headers"); given && given->is_object()) {
        headers = *given;
    }
    const std::string header = kTraceHeader.toString().toStdString();
    QString traceId;
    if (isOptionSet(copy, "traceId")) {
        traceId = jsonText(copy["traceId"]);
    } else if (headers.contains(header) && !headers[header].is_null()) {
        traceId = jsonText(headers[header]);
    } else {
        traceId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    }
    headers[header] = traceId.toStdString();
    copy["headers"] = std::move(headers);
    return copy;
}

OptionMap ProviderManager::buildEffectiveOptions(const OptionMap& options, const QString& apiKey,
                                                 const QString& modelId, const Provider& provider) const {
    OptionMap copy = options.is_object() ? options : OptionMap::object();
    copy["model"] = modelId.toStdString();
    copy["apiKey"] = apiKey.toStdString();
    copy["baseUrl"] = getEffectiveBaseUrl(provider, services_.addresses).toStdString();
    if (!hasOption(copy, "timeout") && provider.options.timeout) {
        copy["timeout"] = *provider.options.timeout;
    }
    return withTransferTraceId(copy);
}

std::shared_ptr<BaseProvider> ProviderManager::providerInstance(const QString& providerId) {
    if (const auto it = instances_.constFind(providerId); it != instances_.constEnd()) {
        return it.value();
    }
    std::shared_ptr<BaseProvider> instance = services_.providerFactory(providerId);
    if (!instance) {
        throw NotImplementedError(QStringLiteral("Provider ") + providerId +
                                  QStringLiteral(" is not supported"));
    }
    instances_.insert(providerId, instance);
    return instance;
}

QCoro::Task<ProviderManager::PreparedCall> ProviderManager::prepareCall(QList<Message> messages,
                                                                        QString modelId, OptionMap options,
                                                                        QString providerId) {
    if (!initialized_) {
        co_await initialize();
    }
    const std::optional<Provider> provider = getProvider(providerId);
    if (!provider) {
        throw ProviderException(QStringLiteral("Provider ") + providerId + QStringLiteral(" not found"));
    }
    const std::optional<Model> model = getModel(providerId, modelId);
    if (!model) {
        throw ProviderException(QStringLiteral("Model ") + modelId + QStringLiteral(" not found"));
    }
    // The key the store holds now; it is not looked up again.
    if (!provider->key || provider->key->isEmpty()) {
        throw ProviderException(QStringLiteral("API Key for ") + providerId + QStringLiteral(" not found"));
    }
    PreparedCall call;
    call.messages = MessageTransformer::transform(messages, *model);
    const OptionMap adjusted =
        resolveProviderReasoningOptions(ParameterAdapter::adapt(options, *model), providerId);
    call.instance = providerInstance(providerId);
    call.options = buildEffectiveOptions(adjusted, *provider->key, modelId, *provider);
    co_return call;
}

QCoro::Task<ChatCompletionResponse> ProviderManager::chatCompletions(QList<Message> messages, QString modelId,
                                                                     OptionMap options, QString providerId) {
    return runChat(shared_from_this(), std::move(messages), std::move(modelId), std::move(options),
                   std::move(providerId));
}

ChunkStream ProviderManager::streamChatCompletions(QList<Message> messages, QString modelId,
                                                   OptionMap options, QString providerId) {
    return runStream(shared_from_this(), std::move(messages), std::move(modelId), std::move(options),
                     std::move(providerId));
}

QCoro::Task<ChatCompletionResponse> ProviderManager::runChat(std::shared_ptr<ProviderManager> self,
                                                             QList<Message> messages, QString modelId,
                                                             OptionMap options, QString providerId) {
    PreparedCall call =
        co_await self->prepareCall(std::move(messages), modelId, std::move(options), providerId);
    co_return co_await call.instance->chatCompletions(std::move(call.messages), modelId,
                                                      std::move(call.options));
}

ChunkStream ProviderManager::runStream(std::shared_ptr<ProviderManager> self, QList<Message> messages,
                                       QString modelId, OptionMap options, QString providerId) {
    PreparedCall call =
        co_await self->prepareCall(std::move(messages), modelId, std::move(options), providerId);
    ChunkStream chunks =
        call.instance->streamChatCompletions(std::move(call.messages), modelId, std::move(call.options));
    for (auto it = co_await chunks.begin(); it != chunks.end(); co_await ++it) {
        co_yield *it;
    }
}

void ProviderManager::dispose() {
    store_->clear();
    instances_.clear();
}

}  // namespace qd::tessary
