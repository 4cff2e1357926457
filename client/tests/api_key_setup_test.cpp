#include "client/app/api_key_setup.h"
#include "framework/config/endpoints.h"
#include "framework/core/canonical_json.h"
#include "framework/core/errors.h"
#include "framework/data/network/dio_client.h"
#include "framework/data/network/http_client.h"
#include "models/api/item_config_api.h"
#include "tessary/core/provider/auth/built_in_keys.h"
#include "testing/closed_port.h"
#include "testing/config_snapshot.h"
#include "testing/event_wait.h"
#include "testing/fakes/fake_secure_store.h"
#include "testing/rest_gateway.h"
#include "testing/run_task.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qd::client {
namespace {

using framework::Json;
using test::RestReply;
using test::runTask;

// The provider layer as the key step sees it: stored keys by provider id, every save recorded.
class FakeKeyTarget : public ProviderKeyTarget {
public:
    QCoro::Task<std::optional<QString>> storedKey(QString providerId) override {
        co_return stored.contains(providerId) ? std::optional<QString>(stored.value(providerId))
                                              : std::nullopt;
    }
    QCoro::Task<> saveApiKey(QString providerId, QString key, bool webSearch) override {
        if (failFor == providerId) {
            throw framework::Error(QStringLiteral("keyring locked"));
        }
        stored.insert(providerId, key);
        saves << (webSearch ? QStringLiteral("search:") : QString()) + providerId + u'=' + key;
        co_return;
    }
    QCoro::Task<> refreshFromProviderConfigJson(QString json) override {
        saves << QStringLiteral("config:") + json;
        co_return;
    }

    QHash<QString, QString> stored;
    QStringList saves;
    QString failFor;
};

ApiKeySettings builtIn(std::optional<QString> bochaEnvironment = std::nullopt) {
    ApiKeySettings settings;
    settings.builtInKeys = {
        {"aliyun", "sk-aliyun"}, {"volcengine", "uuid-volc"}, {"pllm", "pk-pllm"}, {"bocha", "sk-bocha"}};
    settings.bochaEnvironmentKey = std::move(bochaEnvironment);
    return settings;
}

MerchantProviderConfig merchant(QList<MerchantProviderConfig::Option> options, QString config = {}) {
    MerchantProviderConfig reply;
    reply.providerOptions = std::move(options);
    reply.providerConfig = std::move(config);
    return reply;
}

QCoro::Task<MerchantProviderConfig> ready(MerchantProviderConfig reply) {
    co_return reply;
}

class ApiKeySetup : public ::testing::Test {
protected:
    ApiKeySetupContext context(ApiKeySettings settings,
                               std::optional<MerchantProviderConfig> reply = std::nullopt) {
        ApiKeySetupContext context;
        context.settings = std::move(settings);
        context.target = target;
        context.marks = &marks;
        if (reply) {
            context.fetchMerchantConfig = [reply = *reply] { return ready(reply); };
        }
        context.applyMerchantItems = [this](const Json& packages, const Json& maps) {
            items = {packages, maps};
        };
        return context;
    }

    std::shared_ptr<FakeKeyTarget> target = std::make_shared<FakeKeyTarget>();
    test::FakeSecureStore marks;
    std::optional<std::pair<Json, Json>> items;
};

struct PrecedenceCase {
    const char* name;
    std::optional<QString> bochaEnvironment;
    QList<MerchantProviderConfig::Option> options;
    QStringList saves;  // after the merchant's reply
};

class KeyPrecedence : public ApiKeySetup, public ::testing::WithParamInterface<PrecedenceCase> {};

TEST_P(KeyPrecedence, MerchantOverEnvironmentOverBuiltIn) {
    const PrecedenceCase& c = GetParam();
    runTask(applyMerchantApiKeys(context(builtIn(c.bochaEnvironment), merchant(c.options))));
    EXPECT_EQ(target->saves, c.saves);
}

INSTANTIATE_TEST_SUITE_P(
    Table, KeyPrecedence,
    ::testing::Values(
        PrecedenceCase{"BuiltInOnly",
                       std::nullopt,
                       {},
                       {"search:bocha=sk-bocha", "aliyun=sk-aliyun", "volcengine=uuid-volc", "pllm=pk-pllm"}},
        PrecedenceCase{
            "MerchantReplacesBuiltIn",
            std::nullopt,
            {{" aliyun ", " sk-merchant "}},
            {"search:bocha=sk-bocha", "aliyun=sk-merchant", "volcengine=uuid-volc", "pllm=pk-pllm"}},
        PrecedenceCase{"EnvironmentIsTrimmed",
                       QStringLiteral("sk-env"),
                       {},
                       {"search:bocha=sk-env", "aliyun=sk-aliyun", "volcengine=uuid-volc", "pllm=pk-pllm"}},
        PrecedenceCase{"BlankEnvironmentMeansNoSearchKey",
                       QStringLiteral(""),
                       {},
                       {"aliyun=sk-aliyun", "volcengine=uuid-volc", "pllm=pk-pllm"}},
        PrecedenceCase{
            "MerchantWinsOverEnvironment",
            QStringLiteral("sk-env"),
            {{"bocha", "sk-merchant-search"}},
            {"search:bocha=sk-merchant-search", "aliyun=sk-aliyun", "volcengine=uuid-volc", "pllm=pk-pllm"}},
        PrecedenceCase{"UnknownProviderComesLast",
                       std::nullopt,
                       {{"deepseek", "sk-ds"}},
                       {"search:bocha=sk-bocha", "aliyun=sk-aliyun", "volcengine=uuid-volc", "pllm=pk-pllm",
                        "deepseek=sk-ds"}},
        PrecedenceCase{
            "BlankOptionChangesNothing",
            std::nullopt,
            {{"aliyun", "  "}, {" ", "sk-x"}},
            {"search:bocha=sk-bocha", "aliyun=sk-aliyun", "volcengine=uuid-volc", "pllm=pk-pllm"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ApiKeySetup, AnEmptyBuiltInKeyIsSkipped) {
    ApiKeySettings settings = builtIn();
    settings.builtInKeys[1].key.clear();
    runTask(applyLocalApiKeys(context(settings)));
    EXPECT_EQ(target->saves, (QStringList{"search:bocha=sk-bocha", "aliyun=sk-aliyun", "pllm=pk-pllm"}));
}

TEST_F(ApiKeySetup, ABuiltInKeyNeverReplacesTheUsersKey) {
    target->stored.insert(QStringLiteral("aliyun"), QStringLiteral("sk-users-own"));
    runTask(applyLocalApiKeys(context(builtIn())));
    EXPECT_EQ(target->stored.value(QStringLiteral("aliyun")), "sk-users-own");
    EXPECT_FALSE(target->saves.contains(QStringLiteral("aliyun=sk-aliyun")));
}

TEST_F(ApiKeySetup, AKeyTheStartUpSavedItselfIsReplacedByANewBuiltInKey) {
    runTask(applyLocalApiKeys(context(builtIn())));
    ApiKeySettings changed = builtIn();
    changed.builtInKeys[0].key = QStringLiteral("sk-aliyun-2");
    target->saves.clear();
    runTask(applyLocalApiKeys(context(changed)));
    EXPECT_EQ(target->stored.value(QStringLiteral("aliyun")), "sk-aliyun-2");
    // The start-up keeps a digest, never the key itself, beside it.
    EXPECT_EQ(marks.entries().value(QStringLiteral("provider_api_key_origin_aliyun")),
              QString::fromLatin1(framework::sha256Hex("sk-aliyun-2")));
}

TEST_F(ApiKeySetup, TheMerchantsOptionReplacesEvenTheUsersKey) {
    target->stored.insert(QStringLiteral("aliyun"), QStringLiteral("sk-users-own"));
    runTask(applyMerchantApiKeys(context(builtIn(), merchant({{"aliyun", "sk-merchant"}}))));
    EXPECT_EQ(target->stored.value(QStringLiteral("aliyun")), "sk-merchant");
}

TEST_F(ApiKeySetup, OneFailingProviderDoesNotStopTheOthers) {
    target->failFor = QStringLiteral("volcengine");
    runTask(applyLocalApiKeys(context(builtIn())));
    EXPECT_EQ(target->saves, (QStringList{"search:bocha=sk-bocha", "aliyun=sk-aliyun", "pllm=pk-pllm"}));
}

TEST_F(ApiKeySetup, TheMerchantConfigurationRebuildsProvidersAndHandsItemsOn) {
    MerchantProviderConfig reply = merchant({}, QStringLiteral("{\"providers\":[]}"));
    reply.packages = Json::array({Json{{"id", 1}}});
    runTask(applyMerchantApiKeys(context(builtIn(), reply)));
    ASSERT_FALSE(target->saves.isEmpty());
    EXPECT_EQ(target->saves.first(), "config:{\"providers\":[]}");
    ASSERT_TRUE(items.has_value());
    EXPECT_EQ(items->first, reply.packages);
}

TEST(ApiKeySettings, EnvironmentOverTheSettingsFileAndBochaOverride) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("deployment.ini"));
    {
        QSettings ini(file, QSettings::IniFormat);
        ini.setValue(QStringLiteral("apiKeys/aliyun"), QStringLiteral("sk-file"));
        ini.setValue(QStringLiteral("apiKeys/pllm"), QStringLiteral("pk-file"));
    }
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("QD_PLLM_API_KEY"), QStringLiteral(" pk-env "));
    environment.insert(QStringLiteral("BOCHA_API_KEY"), QStringLiteral("   "));

    const ApiKeySettings settings = ApiKeySettings::load(environment, file);
    ASSERT_EQ(settings.builtInKeys.size(), 4);
    EXPECT_EQ(settings.builtInKeys[0].providerId, "aliyun");
    EXPECT_EQ(settings.builtInKeys[0].key, "sk-file");
    EXPECT_EQ(settings.builtInKeys[1].key, "");
    EXPECT_EQ(settings.builtInKeys[2].key, "pk-env");
    EXPECT_EQ(settings.bochaEnvironmentKey, QString());
}

// The provider layer's key table is the installation's: a vendor key in the user's shell never
// fills it.
TEST(ApiKeySettings, TheKeyTableComesFromTheSettingsFileNeverFromTheShell) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("deployment.ini"));
    {
        QSettings ini(file, QSettings::IniFormat);
        ini.setValue(QStringLiteral("apiKeys/DASHSCOPE_API_KEY"), QStringLiteral(" sk-dash "));
        ini.setValue(QStringLiteral("apiKeys/SOMETHING_API_KEY"), QStringLiteral("not in the table"));
        ini.setValue(QStringLiteral("apiKeys/DEEPSEEK_API_KEY"), QString());
    }
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("OPENAI_API_KEY"), QStringLiteral("sk-users-own"));
    environment.insert(QStringLiteral("ANTHROPIC_API_KEY"), QStringLiteral("sk-users-own"));

    const ApiKeySettings settings = ApiKeySettings::load(environment, file);
    EXPECT_EQ(settings.keyTable,
              (QHash<QString, QString>{{QStringLiteral("DASHSCOPE_API_KEY"), QStringLiteral("sk-dash")}}));
    const tessary::BuiltInKeys table(settings.keyTable);
    EXPECT_EQ(table.value(QStringLiteral("DASHSCOPE_API_KEY")),
              std::optional<QString>(QStringLiteral("sk-dash")));
    EXPECT_EQ(table.value(QStringLiteral("OPENAI_API_KEY")), std::nullopt);
    EXPECT_EQ(ApiKeySettings::load(environment, {}).keyTable, (QHash<QString, QString>{}));
}

// The merchant configuration request against the stand-in gateway: the key step returns at once
// and applies the reply when it comes.
class MerchantRequest : public ApiKeySetup {
protected:
    MerchantRequest() { framework::Endpoints::baseUrl = gateway.baseUrl(); }

    ApiKeySetupContext requesting() {
        ApiKeySetupContext ctx = context(builtIn());
        const auto api = std::make_shared<models::ItemConfigApi>(std::make_shared<framework::DioClient>(http));
        ctx.fetchMerchantConfig = [api, this] {
            return counted(fetchMerchantProviderConfig(api, 1), &fetchesEnded);
        };
        return ctx;
    }

    static QCoro::Task<MerchantProviderConfig> counted(QCoro::Task<MerchantProviderConfig> fetch,
                                                       int* ended) {
        try {
            MerchantProviderConfig reply = co_await std::move(fetch);
            ++*ended;
            co_return reply;
        } catch (...) {
            ++*ended;
            throw;
        }
    }

    int fetchesEnded = 0;

    test::ConfigSnapshot config;
    test::RestGateway gateway;
    std::shared_ptr<framework::HttpClient> http = framework::HttpClient::create(nullptr, nullptr);
};

// A merchant configuration with a provider node whose option carries the "aliyun" key "sk-m", and
// no department lists.
Json merchantReply() {
    return Json{{"providers",
                 {{"text", "providers"},
                  {"nodeId", 2},
                  {"nodeType", 3},
                  {"config", ""},
                  {"options", Json::array({Json{{"text", "aliyun"}, {"value", "sk-m"}}})}}}};
}

TEST_F(MerchantRequest, TheStartUpDoesNotWaitForTheReply) {
    Json data = merchantReply();
    data["inpatientDept"] = Json::array();
    data["outpatientDept"] = Json::array();
    gateway.on(QStringLiteral("/item/queryAllMerchantConfig"), RestReply::envelope(200, data).delayed(300));

    runTask(setupTessaryAPIKeys(requesting()), 200);
    EXPECT_EQ(target->stored.value(QStringLiteral("aliyun")), "sk-aliyun")
        << "built-in keys are in place at once";

    ASSERT_TRUE(
        test::waitUntil([&] { return target->stored.value(QStringLiteral("aliyun")) == "sk-m"; }, 5000));
    EXPECT_EQ(gateway.requests(QStringLiteral("/item/queryAllMerchantConfig")).first().json(),
              (Json{{"appId", 1}}));
}

// The configuration reader insists on the department lists: a reply without them is a failed
// load, which leaves the built-in keys and hands on no packages or maps, and the start-up goes on.
TEST_F(MerchantRequest, AReplyWithoutDepartmentsIsAFailedLoad) {
    gateway.on(QStringLiteral("/item/queryAllMerchantConfig"), RestReply::envelope(200, merchantReply()));
    runTask(setupTessaryAPIKeys(requesting()), 200);
    ASSERT_TRUE(test::waitUntil([&] { return fetchesEnded == 1; }, 5000));
    EXPECT_EQ(target->stored.value(QStringLiteral("aliyun")), "sk-aliyun");
    EXPECT_EQ(target->saves.size(), 4) << "nothing is applied a second time";
    EXPECT_FALSE(items.has_value());
}

TEST_F(MerchantRequest, AnUnreachableBackendLeavesTheBuiltInKeys) {
    framework::Endpoints::baseUrl =
        QStringLiteral("http://127.0.0.1:%1/api/v1").arg(test::closedLoopbackPort());
    runTask(setupTessaryAPIKeys(requesting()), 200);
    ASSERT_TRUE(test::waitUntil([&] { return fetchesEnded == 1; }, 5000));
    EXPECT_EQ(target->stored.value(QStringLiteral("aliyun")), "sk-aliyun");
    EXPECT_EQ(target->stored.value(QStringLiteral("bocha")), "sk-bocha");
    EXPECT_EQ(target->saves.size(), 4) << "nothing is applied a second time";
}

}  // namespace
}  // namespace qd::client
