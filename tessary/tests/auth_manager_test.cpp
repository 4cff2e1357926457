#include "tessary/core/provider/auth/auth_manager.h"
#include "tessary/core/provider/auth/built_in_keys.h"
#include "tessary/core/provider/models/provider.h"

#include "plat/platform_service.h"
#include "testing/fakes/fake_secure_store.h"
#include "testing/run_task.h"

#include <gtest/gtest.h>

#include <qcoro/qcorotimer.h>

#include <QTimer>

#include <chrono>

namespace qd::tessary {
namespace {

using namespace std::chrono_literals;
using test::FakeSecureStore;
using test::runTask;

// A credential store that answers from the event loop, as a real keyring does, so that two saves
// can interleave.
class SlowSecureStore final : public plat::SecureStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override {
        co_await QCoro::sleepFor(1ms);
        co_return co_await inner.read(key);
    }
    QCoro::Task<> write(QString key, QString value) override {
        co_await QCoro::sleepFor(1ms);
        co_await inner.write(key, value);
    }
    QCoro::Task<> remove(QString key) override { co_await inner.remove(key); }
    bool isPersistent() const override { return true; }

    FakeSecureStore inner;
};

QCoro::Task<> saveTwoAtOnce(AuthManager& first, AuthManager& second) {
    auto a = first.saveAPIKey("aliyun", "key-a");
    auto b = second.saveAPIKey("volcengine", "key-v");
    co_await std::move(a);
    co_await std::move(b);
}

TEST(AuthManager, ListsExactlyTheSavedProviderKeys) {
    auto store = std::make_shared<FakeSecureStore>();
    AuthManager auth(store);
    runTask(auth.saveAPIKey("aliyun", "sk-aliyun"));
    runTask(auth.saveAPIKey("bocha", "sk-bocha"));
    runTask(store->write("session_token", "unrelated"));

    const QHash<QString, QString> keys = runTask(auth.getAllAPIKeys());
    EXPECT_EQ(keys, (QHash<QString, QString>{{"aliyun", "sk-aliyun"}, {"bocha", "sk-bocha"}}));
    EXPECT_EQ(store->entries().value("provider_api_key_aliyun"), QStringLiteral("sk-aliyun"));
    EXPECT_TRUE(auth.isInitialized());
}

TEST(AuthManager, SaveReplacesAndGetReadsBack) {
    auto store = std::make_shared<FakeSecureStore>();
    AuthManager auth(store);
    runTask(auth.saveAPIKey("volcengine", "old"));
    runTask(auth.saveAPIKey("volcengine", "k"));
    EXPECT_EQ(runTask(auth.getAPIKey("volcengine")), std::optional<QString>("k"));
    EXPECT_EQ(runTask(auth.getAllAPIKeys()), (QHash<QString, QString>{{"volcengine", "k"}}));
    EXPECT_EQ(runTask(auth.getAPIKey("openai")), std::nullopt);
}

TEST(AuthManager, AnEmptyKeyIsStoredAndListedEmpty) {
    auto store = std::make_shared<FakeSecureStore>();
    AuthManager auth(store);
    runTask(auth.saveAPIKey("openai", ""));
    EXPECT_EQ(runTask(auth.getAllAPIKeys()), (QHash<QString, QString>{{"openai", ""}}));
}

TEST(AuthManager, TheIndexHoldsIdsOnly) {
    auto store = std::make_shared<FakeSecureStore>();
    AuthManager auth(store);
    runTask(auth.saveAPIKey("deepseek", "sk-secret-value"));
    const QString index = store->entries().value("provider_api_keys");
    EXPECT_EQ(index, QStringLiteral(R"(["deepseek"])"));
}

TEST(AuthManager, TwoInstancesSavingAtOnceKeepBothIndexEntries) {
    auto store = std::make_shared<SlowSecureStore>();
    AuthManager first(store);
    AuthManager second(store);
    runTask(saveTwoAtOnce(first, second));
    EXPECT_EQ(runTask(first.getAllAPIKeys()),
              (QHash<QString, QString>{{"aliyun", "key-a"}, {"volcengine", "key-v"}}));
}

TEST(AuthManager, AnUnreadableIndexListsNothingAndTheNextSaveRepairsIt) {
    auto store = std::make_shared<FakeSecureStore>();
    runTask(store->write("provider_api_keys", "{not json"));
    AuthManager auth(store);
    EXPECT_TRUE(runTask(auth.getAllAPIKeys()).isEmpty());
    runTask(auth.saveAPIKey("openai", "k"));
    EXPECT_EQ(runTask(auth.getAllAPIKeys()), (QHash<QString, QString>{{"openai", "k"}}));
}

TEST(AuthManager, StoreFailuresReachTheCaller) {
    auto store = std::make_shared<FakeSecureStore>();
    AuthManager auth(store);
    store->failNext(true);
    EXPECT_THROW(runTask(auth.saveAPIKey("openai", "k")), plat::PlatformError);
    store->failNext(true);
    EXPECT_THROW(runTask(auth.getAllAPIKeys()), plat::PlatformError);
}

TEST(BuiltInKeys, HoldOnlyTheTableNamesWithAValue) {
    const BuiltInKeys keys(
        {{"DASHSCOPE_API_KEY", " sk-dash \n"}, {"OPENAI_API_KEY", ""}, {"HOME_API_KEY", "not in the table"}});
    EXPECT_EQ(keys.value("DASHSCOPE_API_KEY"), std::optional<QString>("sk-dash"));
    EXPECT_EQ(keys.value("OPENAI_API_KEY"), std::nullopt);
    EXPECT_EQ(keys.value("HOME_API_KEY"), std::nullopt);
    EXPECT_EQ(BuiltInKeys::names().size(), 8);
}

TEST(BuiltInKeys, ProviderKeyFallsBackThroughEnvNamesToTheConfiguredKey) {
    const BuiltInKeys defined({{"DS_AGENTIC", "sk-agentic"}});
    const BuiltInKeys shipped;

    struct Case {
        const char* name;
        std::optional<QString> key;
        QStringList env;
        std::optional<QString> configured;
        const BuiltInKeys& keys;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"own key wins", QString("own"), {"DS_AGENTIC"}, QString("cfg"), defined, QString("own")},
        {"empty own key falls through to env",
         QString(""),
         {"DEEPSEEK_API_KEY", "DS_AGENTIC"},
         QString("cfg"),
         defined,
         QString("sk-agentic")},
        {"shipped definitions are empty",
         QString(""),
         {"DASHSCOPE_API_KEY"},
         QString("cfg"),
         shipped,
         QString("cfg")},
        {"nothing at all", std::nullopt, {}, std::nullopt, defined, std::nullopt},
        {"configured empty key", std::nullopt, {}, QString(""), defined, QString("")},
    };
    for (const Case& c : cases) {
        Provider provider;
        provider.id = "deepseek";
        provider.key = c.key;
        provider.env = c.env;
        provider.options.apiKey = c.configured;
        EXPECT_EQ(getAPIKey(provider, c.keys), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace qd::tessary
