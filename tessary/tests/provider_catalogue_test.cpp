#include "tessary/core/provider/config/config_loader.h"
#include "tessary/core/provider/config/provider_definition_loader.h"

#include "framework/config/config.h"
#include "testing/fakes/fake_preferences.h"
#include "testing/log_capture.h"
#include "testing/run_task.h"

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

using framework::Json;
using test::LogCapture;
using test::runTask;

std::optional<ProviderMap> load(const char* text) {
    return ProviderDefinitionLoader::loadFromJsonString(QString::fromUtf8(text));
}

const char* const kTwoProviders = R"({"providers":[
  {"id":"aliyun","name":"Aliyun","base_url":"https://dash.test/v1","timeout":30000,"env":["DASHSCOPE_API_KEY"],
   "models":[{"id":"qwen-plus","name":"Qwen Plus","family":"qwen",
              "capabilities":{"toolcall":true,"input":{"text":true,"image":true,"video":true},
                              "output":{"text":true,"video":true,"pdf":true}},
              "cost":{"input":1,"output":2.5,"cache_read":0.1,"cache_write":0.2},
              "limit":{"context":131072,"output":16384}},
             {"id":"qwen-own","name":"Own","base_url":"https://own.test"}]},
  {"id":"openai","name":"OpenAI","models":[{"id":"gpt-4o","name":"GPT-4o"}]}]})";

TEST(ProviderDefinitionLoader, ReadsProvidersAndModelsWithTheirDefaults) {
    const std::optional<ProviderMap> providers = load(kTwoProviders);
    ASSERT_TRUE(providers);
    EXPECT_EQ(providers->keys(), QStringList({"aliyun", "openai"}));

    const Provider& aliyun = *providers->find("aliyun");
    EXPECT_EQ(aliyun.name, QStringLiteral("Aliyun"));
    EXPECT_EQ(aliyun.source, ProviderSource::custom);
    EXPECT_FALSE(aliyun.enabled);
    EXPECT_EQ(aliyun.key, std::nullopt);
    EXPECT_EQ(aliyun.env, QStringList({"DASHSCOPE_API_KEY"}));
    EXPECT_EQ(aliyun.options.baseURL, std::optional<QString>("https://dash.test/v1"));
    EXPECT_EQ(aliyun.options.timeout, std::optional<qint64>(30000));
    EXPECT_EQ(aliyun.options.apiKey, std::nullopt);
    EXPECT_TRUE(aliyun.options.headers.is_null());
    EXPECT_EQ(aliyun.models.keys(), QStringList({"qwen-plus", "qwen-own"}));

    const Model& plus = *aliyun.models.find("qwen-plus");
    EXPECT_EQ(plus.providerID, QStringLiteral("aliyun"));
    EXPECT_EQ(plus.api, (ModelAPI{"qwen-plus", "https://dash.test/v1", ""}));
    EXPECT_EQ(plus.family, std::optional<QString>("qwen"));
    EXPECT_TRUE(plus.capabilities.toolcall);
    EXPECT_TRUE(plus.capabilities.input.image);
    EXPECT_TRUE(plus.capabilities.input.video);
    EXPECT_FALSE(plus.capabilities.output.video) << "output never takes video or pdf";
    EXPECT_FALSE(plus.capabilities.output.pdf);
    EXPECT_EQ(plus.cost.output, 2.5);
    EXPECT_EQ(plus.cost.cacheWrite, 0.2);
    EXPECT_EQ(plus.limit.context, 131072);
    EXPECT_EQ(plus.status, ModelStatus::active);

    const Model& own = *aliyun.models.find("qwen-own");
    EXPECT_EQ(own.api.url, QStringLiteral("https://own.test"));
    EXPECT_EQ(own.limit.context, 8192);
    EXPECT_EQ(own.limit.output, 4096);
    EXPECT_EQ(own.cost, ModelCost{});
    EXPECT_EQ(own.capabilities, ModelCapabilities{});
    EXPECT_EQ(own.family, std::nullopt);

    const Provider& openai = *providers->find("openai");
    EXPECT_EQ(openai.options.baseURL, std::nullopt) << "no base_url: the default address applies";
    EXPECT_EQ(openai.options.timeout, std::nullopt);
    EXPECT_EQ(openai.models.find("gpt-4o")->api.url, QString());
}

TEST(ProviderDefinitionLoader, SkipsBadEntriesAndKeepsTheRest) {
    struct Case {
        const char* name;
        const char* text;
        QStringList providers;
        QStringList aliyunModels;
        const char* logged;
    };
    const Case cases[] = {
        {"provider without name",
         R"({"providers":[{"id":"aliyun","models":[{"id":"m","name":"M"}]},{"id":"b","name":"B"}]})",
         {"b"},
         {},
         "❌ Failed to parse provider:"},
        {"model without name",
         R"({"providers":[{"id":"aliyun","name":"A","models":[{"id":"m"},{"id":"n","name":"N"}]}]})",
         {"aliyun"},
         {"n"},
         "❌ Failed to parse model in provider aliyun:"},
        {"timeout as text",
         R"({"providers":[{"id":"aliyun","name":"A","timeout":"30000"}]})",
         {},
         {},
         "❌ Failed to parse provider:"},
        {"fractional timeout",
         R"({"providers":[{"id":"aliyun","name":"A","timeout":30000.5}]})",
         {},
         {},
         "❌ Failed to parse provider:"},
        {"limit as a fraction",
         R"({"providers":[{"id":"aliyun","name":"A","models":[{"id":"m","name":"M","limit":{"output":1.5}}]}]})",
         {"aliyun"},
         {},
         "❌ Failed to parse model in provider aliyun:"},
        {"a flag given as text",
         R"({"providers":[{"id":"aliyun","name":"A","models":[{"id":"m","name":"M","capabilities":{"toolcall":"yes"}}]}]})",
         {"aliyun"},
         {},
         "❌ Failed to parse model in provider aliyun:"},
        {"env with a number",
         R"({"providers":[{"id":"aliyun","name":"A","env":[1]}]})",
         {},
         {},
         "❌ Failed to parse provider:"},
        {"a provider that is not an object",
         R"({"providers":[7,{"id":"aliyun","name":"A"}]})",
         {"aliyun"},
         {},
         "❌ Failed to parse provider:"},
    };
    for (const Case& c : cases) {
        LogCapture log("quillondesk.tessary");
        const std::optional<ProviderMap> providers = load(c.text);
        ASSERT_TRUE(providers) << c.name;
        EXPECT_EQ(providers->keys(), c.providers) << c.name;
        if (const Provider* aliyun = providers->find("aliyun")) {
            EXPECT_EQ(aliyun->models.keys(), c.aliyunModels) << c.name;
        }
        EXPECT_EQ(log.count(QtCriticalMsg), 1) << c.name;
        EXPECT_TRUE(log.text().startsWith(QString::fromUtf8(c.logged)))
            << c.name << ": " << qPrintable(log.text());
    }
}

TEST(ProviderDefinitionLoader, DocumentsThatCannotBeReadGiveNone) {
    struct Case {
        const char* name;
        const char* text;
        const char* warning;
    };
    const Case cases[] = {
        {"not JSON", R"({"providers": [ {"id": "sk-leak)",
         "⚠️  Failed to parse provider JSON string: invalid JSON at byte"},
        {"an array", R"([1,2])",
         "⚠️  Failed to parse provider JSON string: Provider config must be a JSON object"},
        {"a number", "7",
         "⚠️  Failed to parse provider JSON string: Provider config must be a JSON object"},
        {"providers not a list", R"({"providers":{}})", "⚠️  Failed to parse provider JSON map:"},
        {"empty text", "", "⚠️  Failed to parse provider JSON string:"},
    };
    for (const Case& c : cases) {
        LogCapture log("quillondesk.tessary");
        EXPECT_EQ(load(c.text), std::nullopt) << c.name;
        EXPECT_TRUE(log.text().startsWith(QString::fromUtf8(c.warning)))
            << c.name << ": " << qPrintable(log.text());
        EXPECT_FALSE(log.text().contains("sk-leak")) << "the document's text stays out of the log";
    }
}

TEST(ProviderDefinitionLoader, EmptyCataloguesAndWrappedCatalogues) {
    EXPECT_EQ(load("{}"), std::optional<ProviderMap>(ProviderMap()));
    EXPECT_EQ(load(R"({"providers":null})"), std::optional<ProviderMap>(ProviderMap()));

    const std::string once = Json(std::string(kTwoProviders)).dump();
    const std::string twice = Json(once).dump();
    EXPECT_EQ(load(once.c_str()), load(kTwoProviders));
    EXPECT_EQ(load(twice.c_str()), load(kTwoProviders));
}

TEST(ProviderDefinitionLoader, ALaterProviderWithTheSameIdTakesTheFirstPlace) {
    const std::optional<ProviderMap> providers =
        load(R"({"providers":[{"id":"a","name":"First"},{"id":"b","name":"B"},{"id":"a","name":"Second"}]})");
    ASSERT_TRUE(providers);
    EXPECT_EQ(providers->keys(), QStringList({"a", "b"}));
    EXPECT_EQ(providers->find("a")->name, QStringLiteral("Second"));
}

// An environment and the catalogue it reads.
struct AssetCase {
    bool internal;
    const char* merchant;
    const char* path;
};

TEST(ProviderDefinitionLoader, ChoosesTheCatalogueOfTheEnvironment) {
    const AssetCase cases[] = {
        {false, "quenby", "packages/tessary/assets/config/providers.json"},
        {true, "Quenby", "packages/tessary/assets/config/quenby.json"},
        {true, "quenby", "packages/tessary/assets/config/quenby.json"},
        {true, "TARNELL", "packages/tessary/assets/config/tarnell.json"},
        {true, "other", "packages/tessary/assets/config/providers.json"},
        {true, "", "packages/tessary/assets/config/providers.json"},
    };
    for (const AssetCase& c : cases) {
        EXPECT_EQ(ProviderDefinitionLoader::resolveAssetPath(c.internal, c.merchant), QString(c.path))
            << c.internal << c.merchant;
    }
}

// Restores the start-up configuration a test changes.
struct ConfigGuard {
    bool internal = framework::Config::isInternal;
    QString merchant = framework::Config::merchant;
    ~ConfigGuard() {
        framework::Config::isInternal = internal;
        framework::Config::merchant = merchant;
    }
};

TEST(ProviderDefinitionLoader, EveryShippedCatalogueLoadsWhole) {
    ConfigGuard guard;
    const AssetCase cases[] = {
        {false, "", "packages/tessary/assets/config/providers.json"},
        {true, "Quenby", "packages/tessary/assets/config/quenby.json"},
        {true, "Tarnell", "packages/tessary/assets/config/tarnell.json"},
    };
    for (const AssetCase& c : cases) {
        framework::Config::isInternal = c.internal;
        framework::Config::merchant = c.merchant;
        LogCapture log("quillondesk.tessary");
        const std::optional<ProviderMap> providers = runTask(ProviderDefinitionLoader::loadFromAssets());
        ASSERT_TRUE(providers) << c.path;
        EXPECT_FALSE(providers->isEmpty()) << c.path;
        EXPECT_EQ(log.count(QtWarningMsg) + log.count(QtCriticalMsg), 0) << qPrintable(log.text());
        EXPECT_EQ(log.text(),
                  QStringLiteral("✅ Loaded %1 providers from %2").arg(providers->size()).arg(c.path));
        for (const auto& [id, provider] : *providers) {
            EXPECT_FALSE(provider.models.isEmpty()) << qPrintable(id);
        }
    }
}

TEST(ProviderDefinitionLoader, TheMainCatalogueOffersEveryProviderTheApplicationCanCall) {
    ConfigGuard guard;
    framework::Config::isInternal = false;
    const std::optional<ProviderMap> providers = runTask(ProviderDefinitionLoader::loadFromAssets());
    ASSERT_TRUE(providers);
    for (const char* id :
         {"anthropic", "openai", "volcengine", "aliyun", "siliconflow", "pllm", "deepseek"}) {
        EXPECT_TRUE(providers->contains(id)) << id;
    }
    // These have no default address, so the catalogue must carry one.
    for (const char* id : {"aliyun", "siliconflow", "pllm"}) {
        EXPECT_TRUE(providers->find(id)->options.baseURL) << id;
    }
}

TEST(ConfigLoader, ReadsTheStoredConfiguration) {
    auto preferences = std::make_shared<test::FakePreferences>();
    preferences->setValue("provider_config",
                          QStringLiteral(R"({"model":"aliyun/qwen-max","disabled_providers":["openai"],
                           "provider":{"aliyun":{"baseURL":"https://x.test","timeout":2.9,"apiKey":"sk-x"}}})"));
    ConfigLoader loader(preferences);
    const TessaryConfig config = runTask(loader.loadConfig());
    EXPECT_EQ(config.model, std::optional<QString>("aliyun/qwen-max"));
    EXPECT_EQ(config.disabled_providers, QStringList({"openai"}));
    EXPECT_EQ(config.enabled_providers, std::nullopt);
    ASSERT_TRUE(config.provider);
    const ProviderConfig& aliyun = *config.provider->find("aliyun");
    EXPECT_EQ(aliyun.baseURL, std::optional<QString>("https://x.test"));
    EXPECT_EQ(aliyun.timeout, std::optional<qint64>(2));
    EXPECT_EQ(aliyun.apiKey, std::optional<QString>("sk-x"));

    const Json json = config.toJson();
    EXPECT_EQ(
        json.dump(),
        R"({"model":"aliyun/qwen-max","small_model":null,"provider":{"aliyun":{"apiKey":null,"baseURL":"https://x.test","timeout":2,"useCompletionUrls":false,"headers":null,"extraOptions":null}},"disabled_providers":["openai"],"enabled_providers":null})");
}

TEST(ConfigLoader, AnythingUnreadableGivesTheDefaultConfiguration) {
    const TessaryConfig defaults;
    struct Case {
        const char* name;
        QVariant stored;
    };
    const Case cases[] = {
        {"nothing stored", QVariant()},
        {"empty text", QString()},
        {"not JSON", QStringLiteral("model=aliyun")},
        {"a list", QStringLiteral("[1]")},
        {"a field of the wrong type", QStringLiteral(R"({"model":7})")},
        {"a bad provider entry", QStringLiteral(R"({"provider":{"aliyun":{"apiKey":1}}})")},
        {"not text", QVariant(42)},
    };
    for (const Case& c : cases) {
        auto preferences = std::make_shared<test::FakePreferences>();
        if (c.stored.isValid()) {
            preferences->setValue("provider_config", c.stored);
        }
        ConfigLoader loader(preferences);
        const TessaryConfig config = runTask(loader.loadConfig());
        EXPECT_EQ(config.toJson(), defaults.toJson()) << c.name;
    }
    EXPECT_EQ(
        defaults.toJson().dump(),
        R"({"model":null,"small_model":null,"provider":null,"disabled_providers":[],"enabled_providers":null})");
}

}  // namespace
}  // namespace qd::tessary
