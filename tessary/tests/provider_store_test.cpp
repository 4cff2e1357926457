#include "tessary/stores/provider_store.h"

#include "tessary/core/provider/provider_errors.h"
#include "testing/run_task.h"

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

using framework::observe;
using test::runTask;

Model modelOf(const QString& providerId, const QString& id) {
    Model model;
    model.id = id;
    model.providerID = providerId;
    model.name = id.toUpper();
    return model;
}

Provider providerOf(const QString& id, QStringList modelIds, std::optional<QString> key = std::nullopt,
                    bool enabled = true) {
    Provider provider;
    provider.id = id;
    provider.name = id;
    provider.key = std::move(key);
    provider.enabled = enabled;
    for (const QString& modelId : modelIds) {
        provider.models.insert(modelId, modelOf(id, modelId));
    }
    return provider;
}

void fill(ProviderStore& store, const QList<Provider>& providers) {
    ProviderState state;
    for (const Provider& provider : providers) {
        state.addProviderWithModels(provider.id, provider);
    }
    store.replaceState(std::move(state));
}

class RecordingSaver final : public ApiKeySaver {
public:
    QCoro::Task<> saveAPIKey(QString providerId, QString apiKey) override {
        saved.append(providerId + u'=' + apiKey);
        if (fail) {
            throw ProviderException(QStringLiteral("keyring locked"));
        }
        co_return;
    }
    QStringList saved;
    bool fail = false;
};

const char* const kMerchantConfig = R"json({"providers":[
  {"id":"aliyun","name":"Aliyun (merchant)","base_url":"https://merchant.test/v1",
   "models":[{"id":"qwen-plus","name":"Qwen Plus M"}]},
  {"id":"pllm","name":"PLLM","base_url":"https://pllm.test/v1","models":[{"id":"q3","name":"Q3"}]}]})json";

TEST(ProviderStore, StartsEmptyAndComputesItsReads) {
    ProviderStore store;
    EXPECT_TRUE(store.providers().get().isEmpty());
    EXPECT_FALSE(store.thinkingEnabled().get());
    EXPECT_FALSE(store.isLoading().get());

    fill(store, {providerOf("anthropic", {"claude-a"}, "sk-a"), providerOf("openai", {"gpt-4o"}, "", false),
                 providerOf("aliyun", {"qwen-plus", "qwen-max"})});
    store.addModel("anthropic/claude-b", modelOf("anthropic", "claude-b"));

    QStringList enabled;
    for (const Provider& provider : store.enabledProviders()) {
        enabled << provider.id;
    }
    EXPECT_EQ(enabled, QStringList({"anthropic", "aliyun"}));
    const QList<Model> anthropic = store.getModelsForProvider("anthropic");
    ASSERT_EQ(anthropic.size(), 2);
    EXPECT_EQ(anthropic[0].id, QStringLiteral("claude-a"));
    EXPECT_EQ(anthropic[1].id, QStringLiteral("claude-b"));

    EXPECT_TRUE(store.hasAPIKey("anthropic"));
    EXPECT_FALSE(store.hasAPIKey("openai")) << "empty key";
    EXPECT_FALSE(store.hasAPIKey("aliyun")) << "no key";
    EXPECT_FALSE(store.hasAPIKey("google")) << "not held";
}

TEST(ProviderStore, ClearEmptiesEverything) {
    ProviderStore store;
    fill(store, {providerOf("aliyun", {"qwen-plus"}, "k")});
    store.setCurrentModel(modelOf("aliyun", "qwen-plus"));
    store.refreshFromProviderConfigJson(kMerchantConfig);
    store.clear();
    EXPECT_TRUE(store.providers().get().isEmpty());
    EXPECT_TRUE(store.models().get().isEmpty());
    EXPECT_EQ(store.currentModel().get(), std::nullopt);
    EXPECT_FALSE(store.isLoading().get());
    EXPECT_EQ(store.errorMessage().get(), std::nullopt);
    EXPECT_EQ(store.merchantProviders(), std::nullopt);
}

TEST(ProviderStore, MerchantConfigurationThatGivesNoProvidersChangesNothing) {
    for (const char* text : {"", "not json", "{}", R"({"providers":[]})", R"({"providers":[{"id":"x"}]})"}) {
        ProviderStore store;
        fill(store, {providerOf("aliyun", {"qwen-plus"}, "k")});
        const ProviderState before = store.state();
        int notifications = 0;
        auto sub = observe({&store.providers(), &store.models(), &store.currentModel()}, nullptr,
                           [&] { ++notifications; });
        store.refreshFromProviderConfigJson(text);
        EXPECT_EQ(store.providers().get(), before.providers) << text;
        EXPECT_EQ(notifications, 0) << text;
        EXPECT_EQ(store.merchantProviders(), std::nullopt) << text;
    }
}

TEST(ProviderStore, MerchantConfigurationReplacesTheCatalogueKeepingKeysAndFlags) {
    ProviderStore store;
    fill(store, {providerOf("aliyun", {"qwen-plus", "qwen-max"}, "sk-aliyun", true),
                 providerOf("openai", {"gpt-4o"}, "sk-openai")});
    store.setCurrentModel(modelOf("aliyun", "qwen-plus"));

    store.refreshFromProviderConfigJson(kMerchantConfig);

    EXPECT_EQ(store.providers().get().keys(), QStringList({"aliyun", "pllm"}));
    EXPECT_EQ(store.models().get().keys(), QStringList({"aliyun/qwen-plus", "pllm/q3"}));
    const Provider& aliyun = *store.providers().get().find("aliyun");
    EXPECT_EQ(aliyun.name, QStringLiteral("Aliyun (merchant)"));
    EXPECT_EQ(aliyun.key, std::optional<QString>("sk-aliyun"));
    EXPECT_TRUE(aliyun.enabled);
    EXPECT_EQ(aliyun.options.baseURL, std::optional<QString>("https://merchant.test/v1"));
    EXPECT_FALSE(store.hasAPIKey("pllm"));
    EXPECT_TRUE(store.enabledProviders().size() == 1)
        << "a provider only the merchant names comes in disabled";
    ASSERT_TRUE(store.currentModel().get());
    EXPECT_EQ(store.currentModel().get()->name, QStringLiteral("Qwen Plus M")) << "the refreshed record";
    ASSERT_TRUE(store.merchantProviders());

    store.setCurrentModel(modelOf("openai", "gpt-4o"));
    store.refreshFromProviderConfigJson(kMerchantConfig);
    EXPECT_EQ(store.currentModel().get(), std::nullopt) << "the configuration has no such model";
}

TEST(ProviderStore, ObserversOfABatchSeeTheWholeNewState) {
    ProviderStore store;
    fill(store, {providerOf("openai", {"gpt-4o"})});
    QStringList seen;
    auto sub = observe(store.providers(), nullptr, [&] { seen = store.models().get().keys(); });
    store.refreshFromProviderConfigJson(kMerchantConfig);
    EXPECT_EQ(seen, QStringList({"aliyun/qwen-plus", "pllm/q3"}));
}

TEST(ProviderStore, SavingAKeyGoesThroughTheManagerAndSetsTheProvidersKey) {
    ProviderStore store;
    RecordingSaver saver;
    store.setKeySaver(&saver);
    fill(store, {providerOf("aliyun", {"qwen-plus"})});

    runTask(store.saveAPIKey("aliyun", "sk-new"));
    EXPECT_EQ(saver.saved, QStringList({"aliyun=sk-new"}));
    EXPECT_TRUE(store.hasAPIKey("aliyun"));
    EXPECT_EQ(store.errorMessage().get(), std::nullopt);

    const ProviderMap before = store.providers().get();
    runTask(store.saveAPIKey("bocha", "sk-search"));
    EXPECT_EQ(saver.saved.last(), QStringLiteral("bocha=sk-search"));
    EXPECT_EQ(store.providers().get(), before) << "an id the store does not hold changes no provider";
    EXPECT_EQ(store.errorMessage().get(), std::nullopt);
}

TEST(ProviderStore, AFailedSaveSetsTheErrorAndPassesOn) {
    ProviderStore store;
    RecordingSaver saver;
    saver.fail = true;
    store.setKeySaver(&saver);
    fill(store, {providerOf("aliyun", {"qwen-plus"})});

    EXPECT_THROW(runTask(store.saveAPIKey("aliyun", "sk-new")), ProviderException);
    EXPECT_EQ(store.errorMessage().get(),
              std::optional<QString>("Failed to save API Key: Exception: keyring locked"));
    EXPECT_FALSE(store.hasAPIKey("aliyun"));

    ProviderStore detached;
    EXPECT_THROW(runTask(detached.saveAPIKey("aliyun", "k")), framework::Error);
    EXPECT_TRUE(detached.errorMessage().get()->startsWith("Failed to save API Key: "));
}

TEST(ProviderStore, TextFormListsTheSixFieldsWithoutKeys) {
    ProviderStore store;
    fill(store, {providerOf("aliyun", {"qwen-plus"}, "sk-very-secret")});
    const QString text = store.toString();
    EXPECT_FALSE(text.contains("sk-very-secret"));
    const QStringList lines = text.split(QStringLiteral(",\n"));
    ASSERT_GE(lines.size(), 6);
    EXPECT_TRUE(lines.first().startsWith("providers: {aliyun: Provider(id: aliyun"));
    EXPECT_EQ(lines.mid(lines.size() - 4), QStringList({"currentModel: null", "thinkingEnabled: false",
                                                        "isLoading: false", "errorMessage: null"}));
}

}  // namespace
}  // namespace qd::tessary
