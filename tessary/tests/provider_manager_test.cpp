#include "tessary/core/provider/provider_manager.h"

#include "plat/platform_service.h"
#include "tessary/core/provider/auth/auth_manager.h"
#include "tessary/core/provider/config/provider_definition_loader.h"
#include "tessary/core/provider/providers/base_provider.h"
#include "tessary/tests/provider_test_support.h"
#include "testing/fakes/fake_preferences.h"
#include "testing/fakes/fake_secure_store.h"
#include "testing/log_capture.h"
#include "testing/run_task.h"

#include <gtest/gtest.h>

#include <qcoro/qcorotimer.h>

#include <chrono>

namespace qd::tessary {
namespace {

using framework::Json;
using test::LogCapture;
using test::runTask;
using namespace std::chrono_literals;
using testsupport::collect;

const char* const kCatalogue = R"({"providers":[
  {"id":"anthropic","name":"Anthropic","env":["ANTHROPIC_API_KEY"],
   "models":[{"id":"claude-sonnet-4-5","name":"Sonnet"},{"id":"claude-haiku-4-5","name":"Haiku"}]},
  {"id":"openai","name":"OpenAI","timeout":60000,"models":[{"id":"gpt-4o","name":"GPT-4o"}]},
  {"id":"deepseek","name":"DeepSeek","base_url":"https://deepseek.test","env":["DEEPSEEK_API_KEY","DS_AGENTIC"],
   "models":[{"id":"deepseek-chat","name":"Chat","limit":{"output":8192}}]},
  {"id":"aliyun","name":"Aliyun","base_url":"https://dash.test/v1","env":["DASHSCOPE_API_KEY"],
   "models":[{"id":"qwen-plus","name":"Qwen Plus","limit":{"output":16384}},{"id":"qwen-max","name":"Qwen Max"}]},
  {"id":"google","name":"Google","models":[{"id":"gemini-2.5-pro","name":"Gemini"}]}]})";

const char* const kMerchantConfig = R"json({"providers":[
  {"id":"aliyun","name":"Aliyun (merchant)","base_url":"https://merchant.test/v1",
   "models":[{"id":"qwen-plus","name":"Qwen Plus M"}]}]})json";

QCoro::Task<std::optional<ProviderMap>> catalogueAfter(QString text, int delayMs) {
    if (delayMs > 0) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(delayMs));
    }
    co_return ProviderDefinitionLoader::loadFromJsonString(text);
}

// A provider class that answers from memory and records what it was sent.
class RecordingProvider final : public BaseProvider {
public:
    explicit RecordingProvider(QString id) : id_(std::move(id)) {}

    struct Call {
        QList<Message> messages;
        QString model;
        OptionMap options;
    };

    QString id() const override { return id_; }
    QString name() const override { return id_; }
    ProviderException handleError(const ProviderHttpError& error) const override {
        return ProviderException(error.description());
    }
    ChatCompletionResponse parseResponse(const Json&) const override { return {}; }

    QList<Call> calls;

protected:
    QCoro::Task<ChatCompletionResponse> sendChatCompletions(QList<Message> messages, QString model,
                                                            OptionMap options) override {
        calls.append(Call{messages, model, options});
        ChatCompletionResponse response;
        response.id = QStringLiteral("r1");
        response.model = model;
        co_return response;
    }
    ChunkStream sendStreamChatCompletions(QList<Message> messages, QString model,
                                          OptionMap options) override {
        calls.append(Call{messages, model, options});
        co_yield Json::parse(R"({"choices":[{"delta":{"content":"a"}}]})");
        co_yield Json::parse(R"({"choices":[{"delta":{"content":"b"},"finish_reason":"stop"}]})");
    }

private:
    QString id_;
};

BuiltInKeys builtInKey(const char* name, const char* value) {
    return BuiltInKeys({{QString::fromLatin1(name), QString::fromLatin1(value)}});
}

// A manager over fakes, the catalogue above and recording provider instances for every id but
// "google".
struct Fixture {
    explicit Fixture(int catalogueDelayMs = 0, QString catalogue = QString::fromUtf8(kCatalogue)) {
        services.secureStore = secureStore;
        services.preferences = preferences;
        services.builtInKeys = BuiltInKeys();
        services.addresses = ProviderAddresses();
        services.loadCatalogue = [this, catalogue, catalogueDelayMs] {
            ++catalogueLoads;
            if (catalogueMissing) {
                return catalogueAfter(QStringLiteral("not json"), catalogueDelayMs);
            }
            return catalogueAfter(catalogue, catalogueDelayMs);
        };
        services.providerFactory = [this](const QString& id) -> std::shared_ptr<BaseProvider> {
            ++instancesCreated;
            if (id == QStringLiteral("google")) {
                return nullptr;
            }
            auto provider = std::make_shared<RecordingProvider>(id);
            instances.insert(id, provider);
            return provider;
        };
    }

    std::shared_ptr<ProviderManager> make() {
        manager = std::make_shared<ProviderManager>(store, services);
        return manager;
    }
    std::shared_ptr<ProviderManager> initialized() {
        make();
        runTask(manager->initialize());
        return manager;
    }
    void storeKey(const QString& id, const QString& key) {
        AuthManager auth(secureStore);
        runTask(auth.saveAPIKey(id, key));
    }
    void configure(const char* json) { preferences->setValue("provider_config", QString::fromUtf8(json)); }
    RecordingProvider::Call lastCall(const QString& id) const { return instances.value(id)->calls.last(); }

    std::shared_ptr<test::FakeSecureStore> secureStore = std::make_shared<test::FakeSecureStore>();
    std::shared_ptr<test::FakePreferences> preferences = std::make_shared<test::FakePreferences>();
    std::shared_ptr<ProviderStore> store = std::make_shared<ProviderStore>();
    ProviderManagerServices services;
    std::shared_ptr<ProviderManager> manager;
    QHash<QString, std::shared_ptr<RecordingProvider>> instances;
    int catalogueLoads = 0;
    int instancesCreated = 0;
    bool catalogueMissing = false;
};

template <class F>
QString failureOf(F&& run) {
    try {
        run();
    } catch (const ProviderError& error) {
        return error.text();
    }
    return QStringLiteral("<no failure>");
}

TEST(ProviderManager, InitialisationFillsTheStoreWithKeysAndADefaultModel) {
    Fixture f;
    f.storeKey("aliyun", "sk-aliyun");
    f.services.builtInKeys = builtInKey("DS_AGENTIC", "sk-built-in");
    LogCapture log("quillondesk.tessary");
    f.initialized();

    EXPECT_TRUE(f.manager->isInitialized());
    EXPECT_EQ(f.store->providers().get().keys(),
              QStringList({"anthropic", "openai", "deepseek", "aliyun", "google"}));
    EXPECT_EQ(f.store->models().get().size(), 7);
    EXPECT_EQ(f.manager->getModel("aliyun", "qwen-plus")->name, QStringLiteral("Qwen Plus"));
    EXPECT_EQ(f.manager->getModel("aliyun", "qwen"), std::nullopt);
    EXPECT_EQ(f.manager->getProvider("aliyun")->key, std::optional<QString>("sk-aliyun"));
    EXPECT_EQ(f.manager->getProvider("deepseek")->key, std::optional<QString>("sk-built-in"));
    EXPECT_FALSE(f.store->hasAPIKey("openai"));
    EXPECT_TRUE(f.store->enabledProviders().size() == 5);
    ASSERT_TRUE(f.store->currentModel().get());
    EXPECT_EQ(f.store->currentModel().get()->uniqueKey(), QStringLiteral("anthropic/claude-sonnet-4-5"));
    EXPECT_TRUE(log.text().contains("✅ Auto-selected model: anthropic/claude-sonnet-4-5"));
    EXPECT_FALSE(log.text().contains("sk-")) << qPrintable(log.text());
    EXPECT_FALSE(f.secureStore->entries().contains("provider_api_key_deepseek"))
        << "a built-in key is used, never stored over the user's";
}

TEST(ProviderManager, TheFrameworkConfigurationChoosesOptionsFlagsAndTheDefaultModel) {
    struct Case {
        const char* name;
        const char* config;
        std::optional<QString> current;
    };
    const Case cases[] = {
        {"configured model", R"({"model":"aliyun/qwen-max"})", QString("aliyun/qwen-max")},
        {"model of a disabled provider is still chosen",
         R"({"model":"anthropic/claude-haiku-4-5","disabled_providers":["anthropic"]})",
         QString("anthropic/claude-haiku-4-5")},
        {"no slash falls back", R"({"model":"qwen-max"})", QString("anthropic/claude-sonnet-4-5")},
        {"two slashes fall back", R"({"model":"aliyun/qwen/max"})", QString("anthropic/claude-sonnet-4-5")},
        {"fallback passes over disabled providers", R"({"disabled_providers":["anthropic"]})",
         QString("openai/gpt-4o")},
        {"a missing model selects nothing", R"({"model":"aliyun/qwen-turbo"})", std::nullopt},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.configure(c.config);
        f.initialized();
        const std::optional<Model>& current = f.store->currentModel().get();
        EXPECT_EQ(current ? std::optional<QString>(current->uniqueKey()) : std::nullopt, c.current) << c.name;
        EXPECT_EQ(runTask(f.manager->getDefaultModel()), current) << c.name;
    }
}

TEST(ProviderManager, DisabledProvidersKeepTheirModelsButAreNotOffered) {
    Fixture f;
    f.configure(
        R"({"disabled_providers":["openai"],"provider":{"aliyun":{"baseURL":"https://cfg.test","timeout":5}}})");
    f.initialized();
    EXPECT_TRUE(f.manager->getModel("openai", "gpt-4o"));
    EXPECT_FALSE(f.manager->getProvider("openai")->enabled);
    QStringList available;
    for (const Model& model : f.manager->getAvailableModels()) {
        available << model.uniqueKey();
    }
    EXPECT_EQ(available,
              QStringList({"anthropic/claude-sonnet-4-5", "google/gemini-2.5-pro", "aliyun/qwen-plus",
                           "aliyun/qwen-max", "deepseek/deepseek-chat", "anthropic/claude-haiku-4-5"}));
    const ProviderConfig aliyun = f.manager->getProvider("aliyun")->options;
    EXPECT_EQ(aliyun.baseURL, std::optional<QString>("https://cfg.test")) << "replaced as a whole";
    EXPECT_EQ(aliyun.timeout, std::optional<qint64>(5));
}

TEST(ProviderManager, SortsPreferredFamiliesFirstThenByIdDescending) {
    QList<Model> models;
    for (const char* id :
         {"gpt-4o-mini", "claude-sonnet-4-5", "qwen-plus", "deepseek-chat", "gemini-2.5-pro"}) {
        Model model;
        model.id = id;
        models << model;
    }
    QStringList sorted;
    for (const Model& model : ProviderManager::sortModels(models)) {
        sorted << model.id;
    }
    EXPECT_EQ(sorted, QStringList({"claude-sonnet-4-5", "gpt-4o-mini", "gemini-2.5-pro", "qwen-plus",
                                   "deepseek-chat"}));
}

TEST(ProviderManager, DispatchesPreparedCallsWithMergedOptions) {
    Fixture f;
    f.storeKey("aliyun", "sk-aliyun");
    f.initialized();

    const OptionMap options = Json::parse(
        R"({"model":"x","apiKey":"caller","baseUrl":"https://evil.test","thinking":{"type":"enabled"},"temperature":0.2})");
    const ChatCompletionResponse response = runTask(f.manager->chatCompletions(
        {Message::system("rules"), Message::text(" "), Message::text("hi")}, "qwen-plus", options, "aliyun"));
    EXPECT_EQ(response.model, QStringLiteral("qwen-plus"));

    const RecordingProvider::Call call = f.lastCall("aliyun");
    EXPECT_EQ(call.model, QStringLiteral("qwen-plus"));
    EXPECT_EQ(call.messages, QList<Message>({Message::system("rules"), Message::text("hi")}))
        << "blank turn removed";
    OptionMap sent = call.options;
    const Json headers = sent["headers"];
    sent.erase("headers");
    EXPECT_EQ(sent, Json::parse(R"({"model":"qwen-plus","apiKey":"sk-aliyun","baseUrl":"https://dash.test/v1",
                                    "temperature":0.2,"top_p":1.0,"max_tokens":16384,"enable_thinking":false})"));
    ASSERT_TRUE(headers["X-Trace-Id"].is_string());
    EXPECT_EQ(headers["X-Trace-Id"].get<std::string>().size(), 36u);
}

TEST(ProviderManager, TraceIdComesFromTheOptionThenTheHeaderThenANewUuid) {
    struct Case {
        const char* name;
        const char* options;
        const char* expected;
    };
    const Case cases[] = {
        {"option wins", R"({"traceId":"t1","headers":{"X-Trace-Id":"t2","A":"b"}})", "t1"},
        {"header kept", R"({"headers":{"X-Trace-Id":"t2"}})", "t2"},
        {"null option falls to the header", R"({"traceId":null,"headers":{"X-Trace-Id":"t2"}})", "t2"},
        {"a number as text", R"({"traceId":42})", "42"},
    };
    for (const Case& c : cases) {
        const OptionMap out = ProviderManager::withTransferTraceId(Json::parse(c.options));
        EXPECT_EQ(out["headers"]["X-Trace-Id"], Json(c.expected)) << c.name;
        EXPECT_EQ(out.contains("traceId"), Json::parse(c.options).contains("traceId")) << c.name;
    }
    const OptionMap kept = ProviderManager::withTransferTraceId(Json::parse(R"({"headers":{"A":"b"}})"));
    EXPECT_EQ(kept["headers"]["A"], Json("b"));

    const QString first = QString::fromStdString(
        ProviderManager::withTransferTraceId(OptionMap::object())["headers"]["X-Trace-Id"]
            .get<std::string>());
    const QString second = QString::fromStdString(
        ProviderManager::withTransferTraceId(Json::parse(R"({"headers":"odd"})"))["headers"]["X-Trace-Id"]
            .get<std::string>());
    EXPECT_EQ(first.size(), 36);
    EXPECT_NE(first, second);
}

TEST(ProviderManager, TimeoutComesFromTheCallerElseTheProvider) {
    Fixture f;
    f.storeKey("openai", "sk-o");
    f.storeKey("aliyun", "sk-a");
    f.initialized();

    runTask(f.manager->chatCompletions({Message::text("hi")}, "gpt-4o", Json{{"timeout", 5000}}, "openai"));
    EXPECT_EQ(f.lastCall("openai").options["timeout"], Json(5000));
    runTask(f.manager->chatCompletions({Message::text("hi")}, "gpt-4o", OptionMap::object(), "openai"));
    EXPECT_EQ(f.lastCall("openai").options["timeout"], Json(60000));
    EXPECT_EQ(f.lastCall("openai").options["baseUrl"], Json("https://api.openai.com/v1"))
        << "the default address";
    runTask(f.manager->chatCompletions({Message::text("hi")}, "qwen-plus", OptionMap::object(), "aliyun"));
    EXPECT_FALSE(f.lastCall("aliyun").options.contains("timeout"));
}

TEST(ProviderManager, CallsFailWithThePartsOwnTexts) {
    Fixture f;
    f.storeKey("openai", "");
    f.storeKey("google", "sk-g");
    f.storeKey("aliyun", "sk-a");
    f.initialized();
    EXPECT_EQ(f.manager->getProvider("openai")->key, std::optional<QString>(""))
        << "an empty stored key is attached";

    struct Case {
        const char* provider;
        const char* model;
        const char* text;
    };
    const Case cases[] = {
        {"mistral", "large", "Exception: Provider mistral not found"},
        {"aliyun", "qwen-turbo", "Exception: Model qwen-turbo not found"},
        {"openai", "gpt-4o", "Exception: API Key for openai not found"},
        {"anthropic", "claude-sonnet-4-5", "Exception: API Key for anthropic not found"},
        {"google", "gemini-2.5-pro", "UnimplementedError: Provider google is not supported"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(failureOf([&] {
                      runTask(f.manager->chatCompletions({Message::text("hi")}, c.model, OptionMap::object(),
                                                         c.provider));
                  }),
                  QString(c.text));
        EXPECT_EQ(failureOf([&] {
                      runTask(collect(f.manager->streamChatCompletions({Message::text("hi")}, c.model,
                                                                       OptionMap::object(), c.provider)));
                  }),
                  QString(c.text));
    }
    EXPECT_EQ(failureOf([&] {
                  runTask(f.manager->chatCompletions({Message::text("hi")}, "gemini-2.5-pro",
                                                     OptionMap::object(), "google"));
              }),
              QStringLiteral("UnimplementedError: Provider google is not supported"))
        << "an unsupported id fails the same way every time";
}

TEST(ProviderManager, StreamsDoNothingUntilRead) {
    Fixture f;
    f.make();
    ChunkStream stream =
        f.manager->streamChatCompletions({Message::text("hi")}, "m", OptionMap::object(), "nobody");
    EXPECT_EQ(f.catalogueLoads, 0) << "not even the initialisation runs before the stream is read";
    EXPECT_EQ(failureOf([&] { runTask(collect(std::move(stream))); }),
              QStringLiteral("Exception: Provider nobody not found"));
    EXPECT_TRUE(f.manager->isInitialized());
}

TEST(ProviderManager, StreamsPassTheProvidersChunksOnInOrder) {
    Fixture f;
    f.storeKey("deepseek", "sk-d");
    f.initialized();
    const std::vector<Json> chunks = runTask(collect(f.manager->streamChatCompletions(
        {Message::text("hi")}, "deepseek-chat", Json{{"enable_thinking", true}}, "deepseek")));
    ASSERT_EQ(chunks.size(), 2);
    EXPECT_EQ(chunks[1]["choices"][0]["finish_reason"], Json("stop"));
    EXPECT_EQ(f.lastCall("deepseek").options["thinking"], Json::parse(R"({"type":"disabled"})"));
    EXPECT_FALSE(f.lastCall("deepseek").options.contains("enable_thinking"));
    EXPECT_EQ(f.lastCall("deepseek").options["baseUrl"], Json("https://deepseek.test"));
}

TEST(ProviderManager, OneInstancePerProviderUntilDisposed) {
    Fixture f;
    f.storeKey("aliyun", "sk-a");
    f.initialized();
    runTask(f.manager->chatCompletions({Message::text("a")}, "qwen-plus", OptionMap::object(), "aliyun"));
    runTask(f.manager->chatCompletions({Message::text("b")}, "qwen-max", OptionMap::object(), "aliyun"));
    EXPECT_EQ(f.instancesCreated, 1);

    f.manager->dispose();
    EXPECT_TRUE(f.store->providers().get().isEmpty());
    EXPECT_TRUE(f.manager->isInitialized());
    EXPECT_EQ(failureOf([&] {
                  runTask(f.manager->chatCompletions({Message::text("c")}, "qwen-plus", OptionMap::object(),
                                                     "aliyun"));
              }),
              QStringLiteral("Exception: Provider aliyun not found"));
}

TEST(ProviderManager, SavingAKeyStoresItAndLoadsAllKeysAgain) {
    Fixture f;
    f.initialized();
    runTask(f.store->saveAPIKey("openai", "sk-new"));
    EXPECT_EQ(f.secureStore->entries().value("provider_api_key_openai"), QStringLiteral("sk-new"));
    EXPECT_TRUE(f.store->hasAPIKey("openai"));
    EXPECT_EQ(f.store->errorMessage().get(), std::nullopt);

    runTask(f.store->saveAPIKey("bocha", "sk-search"));
    EXPECT_EQ(f.secureStore->entries().value("provider_api_key_bocha"), QStringLiteral("sk-search"));
    EXPECT_FALSE(f.store->providers().get().contains("bocha"));

    runTask(f.manager->chatCompletions({Message::text("hi")}, "gpt-4o", OptionMap::object(), "openai"));
    EXPECT_EQ(f.lastCall("openai").options["apiKey"], Json("sk-new"));
}

TEST(ProviderManager, AFailedInitialisationCanBeRetried) {
    Fixture f;
    f.make();
    f.secureStore->failNext(true);
    EXPECT_THROW(runTask(f.manager->initialize()), plat::PlatformError);
    EXPECT_FALSE(f.manager->isInitialized());
    runTask(f.manager->initialize());
    EXPECT_TRUE(f.manager->isInitialized());
    EXPECT_FALSE(f.store->providers().get().isEmpty());
}

QCoro::Task<> initializeTwice(ProviderManager& manager) {
    auto first = manager.initialize();
    auto second = manager.initialize();
    co_await std::move(first);
    co_await std::move(second);
}

TEST(ProviderManager, OverlappingInitialisationsLoadOnce) {
    Fixture f(5);
    f.make();
    runTask(initializeTwice(*f.manager));
    EXPECT_EQ(f.catalogueLoads, 1);
}

TEST(ProviderManager, AMissingCatalogueLeavesAnEmptyStoreAndReloadKeepsWhatItHas) {
    Fixture f;
    f.catalogueMissing = true;
    LogCapture log("quillondesk.tessary");
    f.initialized();
    EXPECT_TRUE(f.manager->isInitialized());
    EXPECT_TRUE(f.store->providers().get().isEmpty());
    EXPECT_TRUE(log.text().contains("❌ Failed to load providers from assets"));

    f.catalogueMissing = false;
    runTask(f.manager->reloadProviders());
    EXPECT_FALSE(f.store->providers().get().isEmpty());

    f.catalogueMissing = true;
    runTask(f.manager->reloadProviders());
    EXPECT_EQ(f.store->providers().get().size(), 5) << "a failed reload keeps the providers";
}

QCoro::Task<ChatCompletionResponse> callDuringReload(std::shared_ptr<ProviderManager> manager) {
    auto reload = manager->reloadProviders();
    const QList<Message> messages{Message::text("hi")};
    auto call = manager->chatCompletions(messages, "qwen-plus", OptionMap::object(), "aliyun");
    ChatCompletionResponse response = co_await std::move(call);
    co_await std::move(reload);
    co_return response;
}

TEST(ProviderManager, ReloadSwapsTheNewStateInWhole) {
    Fixture f(5);
    f.storeKey("aliyun", "sk-a");
    f.initialized();
    f.store->setCurrentModel(f.manager->getModel("aliyun", "qwen-max"));
    f.store->refreshFromProviderConfigJson(QString::fromUtf8(kMerchantConfig));

    qsizetype smallest = f.store->providers().get().size();
    auto sub = framework::observe(f.store->providers(), nullptr,
                                  [&] { smallest = std::min(smallest, f.store->providers().get().size()); });
    LogCapture log("quillondesk.tessary");
    const ChatCompletionResponse response = runTask(callDuringReload(f.manager));
    EXPECT_EQ(response.model, QStringLiteral("qwen-plus")) << "a call during the reload finds its provider";
    EXPECT_GE(smallest, 1) << "the store is never empty";
    EXPECT_TRUE(log.text().contains("✅ ProviderManager: providers reloaded"));

    // The merchant configuration applied before the reload still holds.
    EXPECT_EQ(f.store->providers().get().keys(), QStringList({"aliyun"}));
    EXPECT_EQ(f.manager->getProvider("aliyun")->options.baseURL,
              std::optional<QString>("https://merchant.test/v1"));
    EXPECT_EQ(f.manager->getProvider("aliyun")->key, std::optional<QString>("sk-a"));
    EXPECT_EQ(f.manager->getProvider("aliyun")->name, QStringLiteral("Aliyun (merchant)"));
    ASSERT_TRUE(f.store->currentModel().get());
    EXPECT_EQ(f.store->currentModel().get()->uniqueKey(), QStringLiteral("aliyun/qwen-plus"))
        << "qwen-max is gone with the merchant configuration; the default applies";
}

// A reload starts over: the model chosen before gives way to the default, even when it still
// exists; initialisation keeps a model chosen before it.
TEST(ProviderManager, ReloadChoosesTheDefaultModelAfresh) {
    Fixture f;
    f.store->setCurrentModel(Model{.id = QStringLiteral("qwen-max"), .providerID = QStringLiteral("aliyun")});
    f.initialized();
    EXPECT_EQ(f.store->currentModel().get()->uniqueKey(), QStringLiteral("aliyun/qwen-max"));

    LogCapture log("quillondesk.tessary");
    runTask(f.manager->reloadProviders());
    ASSERT_TRUE(f.store->currentModel().get());
    EXPECT_EQ(f.store->currentModel().get()->uniqueKey(), QStringLiteral("anthropic/claude-sonnet-4-5"));
    EXPECT_TRUE(log.text().contains("✅ Auto-selected model: anthropic/claude-sonnet-4-5"));

    f.configure(R"({"model":"aliyun/qwen-max"})");
    f.store->setCurrentModel(f.manager->getModel("openai", "gpt-4o"));
    runTask(f.manager->reloadProviders());
    EXPECT_EQ(f.store->currentModel().get()->uniqueKey(), QStringLiteral("aliyun/qwen-max"));
}

TEST(ProviderManager, StoredKeysWinOverBuiltInKeysAndAreNeverReplacedByThem) {
    Fixture f;
    f.storeKey("aliyun", "sk-user");
    f.services.builtInKeys = builtInKey("DASHSCOPE_API_KEY", "sk-built-in");
    f.initialized();
    EXPECT_EQ(f.manager->getProvider("aliyun")->key, std::optional<QString>("sk-user"));
    runTask(f.manager->reloadProviders());
    EXPECT_EQ(f.manager->getProvider("aliyun")->key, std::optional<QString>("sk-user"));
    EXPECT_EQ(f.secureStore->entries().value("provider_api_key_aliyun"), QStringLiteral("sk-user"));
}

TEST(ProviderManager, KeysStayOutOfLogsAndTextForms) {
    Fixture f;
    f.storeKey("aliyun", "sk-topsecret");
    LogCapture log("quillondesk.tessary");
    f.initialized();
    runTask(f.manager->chatCompletions({Message::text("hi")}, "qwen-plus", OptionMap::object(), "aliyun"));
    runTask(f.manager->reloadProviders());
    EXPECT_FALSE(log.text().contains("topsecret"));
    EXPECT_FALSE(f.store->toString().contains("topsecret"));
    EXPECT_FALSE(framework::toQString(framework::toJson(*f.manager->getProvider("aliyun")).dump())
                     .contains("topsecret"));
}

}  // namespace
}  // namespace qd::tessary
