#include "framework/data/preferences/shared_preference_helper.h"
#include "framework/core/errors.h"
#include "framework/data/preferences/chat_preference_helper.h"
#include "framework/data/preferences/preferences.h"
#include "testing/fakes/fake_preferences.h"
#include "testing/fakes/fake_secure_store.h"

#include <QList>
#include <QTimer>

#include <qcoro/qcorotimer.h>

#include "testing/run_task.h"

#include <gtest/gtest.h>

#include <exception>
#include <optional>
#include <type_traits>

#include <limits>

namespace qd::framework {
namespace {

using test::FakePreferences;
using test::FakeSecureStore;

using qd::test::runTask;

const QString kToken = QStringLiteral("tok-🔑-'secret\"");
// Survives JSON escaping, so it shows a token inside an encoded record too.
const QString kTokenMarker = QStringLiteral("tok-");

Json account(const char* merchant, const char* phone, const QString& nickName = QStringLiteral("Ann")) {
    Json record = Json::object();
    record["userId"] = 7;
    record["nickName"] = toStdString(nickName);
    record["type"] = 100;
    record["status"] = 1;
    record["token"] = toStdString(kToken);
    record["phoneNumber"] = phone ? Json(phone) : Json();
    record["merchant"] = merchant ? Json(merchant) : Json();
    return record;
}

// Plain preference store whose writes of one key fail, for the rollback paths.
class KeyFailingPreferences final : public plat::Preferences {
public:
    QVariant value(const QString& key) const override { return inner.value(key); }
    bool contains(const QString& key) const override { return inner.contains(key); }
    QStringList keys() const override { return inner.keys(); }
    void setValue(const QString& key, const QVariant& value) override {
        if (key == failingKey) {
            throw plat::PlatformError(QStringLiteral("disk full"));
        }
        inner.setValue(key, value);
    }
    void remove(const QString& key) override { inner.remove(key); }
    void clear() override { inner.clear(); }

    FakePreferences inner;
    QString failingKey;
};

// Credential store whose writes finish on a later turn of the event loop, as the keyring's do.
class DeferredSecureStore final : public plat::SecureStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override {
        co_return entries.contains(key) ? std::optional<QString>(entries.value(key)) : std::nullopt;
    }
    QCoro::Task<> write(QString key, QString value) override {
        QTimer nextTurn;
        nextTurn.setSingleShot(true);
        nextTurn.start(0);
        co_await qCoro(nextTurn).waitForTimeout();
        entries.insert(key, value);
    }
    QCoro::Task<> remove(QString key) override {
        entries.remove(key);
        co_return;
    }
    bool isPersistent() const override { return true; }

    QHash<QString, QString> entries;
};

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Preferences::setEnvironmentSource([this] { return flags; });
    }
    void TearDown() override { Preferences::setEnvironmentSource({}); }

    void useInternal() { flags = {false, true, false}; }
    void useExternal() { flags = {false, false, false}; }

    // No plain entry may name a secret or hold the token text.
    void expectNoSecretInPlainStore() const {
        for (const QString& key : prefs.keys()) {
            SCOPED_TRACE(key.toStdString());
            EXPECT_FALSE(SharedPreferenceHelper::isSecretKey(key));
            EXPECT_FALSE(prefs.value(key).toString().contains(kTokenMarker));
        }
    }

    EnvironmentFlags flags{false, true, false};
    FakePreferences prefs;
    FakeSecureStore secure;
    SharedPreferenceHelper helper{prefs, secure};
};

TEST_F(PreferencesTest, PrefixFollowsTheEnvironmentFlags) {
    struct Case {
        const char* name;
        EnvironmentFlags flags;
        const char* prefix;
    };
    const Case cases[] = {
        {"internal network", {false, true, false}, "internal_"},
        {"internal demo shares the external family", {false, true, true}, "external_"},
        {"external network", {false, false, false}, "external_"},
        {"external network ignores the demo flag", {false, false, true}, "external_"},
        {"development, internal", {true, true, false}, "dev_"},
        {"development, internal demo", {true, true, true}, "dev_"},
        {"development, external", {true, false, false}, "dev_"},
        {"development, external demo", {true, false, true}, "dev_"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        flags = c.flags;
        const QString prefix = QString::fromLatin1(c.prefix);
        EXPECT_EQ(Preferences::auth_token(), prefix + QStringLiteral("authToken"));
        EXPECT_EQ(Preferences::harness_install_state(), prefix + QStringLiteral("harnessInstallStateV1"));
        EXPECT_EQ(Preferences::user_mode_active(QStringLiteral("res")),
                  prefix + QStringLiteral("userModeActive_res"));
        EXPECT_EQ(Preferences::kivoPluginAgents(QStringLiteral("w1"), QStringLiteral("p2")),
                  prefix + QStringLiteral("kivoPluginAgents_w1_p2"));
    }
}

TEST_F(PreferencesTest, WithoutASourceKeysBelongToTheDevelopmentFamily) {
    Preferences::setEnvironmentSource({});
    EXPECT_EQ(Preferences::user_id(), QStringLiteral("dev_userId"));
}

TEST_F(PreferencesTest, EachFamilyKeepsItsOwnTokenAndAccount) {
    useInternal();
    ASSERT_TRUE(runTask(helper.saveAuthToken(kToken)));
    ASSERT_TRUE(runTask(helper.saveUserId(42)));

    useExternal();
    EXPECT_EQ(runTask(helper.authToken()), std::nullopt);
    EXPECT_EQ(runTask(helper.userId()), -1);

    useInternal();
    EXPECT_EQ(runTask(helper.authToken()), kToken);
    EXPECT_EQ(runTask(helper.userId()), 42);
    EXPECT_TRUE(secure.entries().contains(QStringLiteral("internal_authToken")));
}

TEST_F(PreferencesTest, NothingStoredGivesTheDefaults) {
    EXPECT_EQ(runTask(helper.userId()), -1);
    EXPECT_EQ(runTask(helper.productLine()), 1);
    EXPECT_EQ(runTask(helper.defGroup()), -1);
    EXPECT_EQ(runTask(helper.defProj()), -1);
    EXPECT_EQ(runTask(helper.defScholarProject()), -1);
    EXPECT_FALSE(runTask(helper.isAuth()));
    EXPECT_FALSE(runTask(helper.isLoggedIn()));
    EXPECT_FALSE(helper.isDarkMode());
    EXPECT_FALSE(runTask(helper.isTrue(QStringLiteral("anything"))));
    EXPECT_EQ(runTask(helper.authToken()), std::nullopt);
    EXPECT_EQ(helper.languageCode(), std::nullopt);
    EXPECT_EQ(helper.languageLocale(), std::nullopt);
    EXPECT_EQ(helper.initSelectedLanguage(), std::nullopt);
    EXPECT_EQ(runTask(helper.getStorageSync(QStringLiteral("anything"))), std::nullopt);
    EXPECT_TRUE(helper.getUserList().empty());
}

TEST_F(PreferencesTest, ValuesOfTheRightTypeAreRead) {
    // The file-backed store reads every integer back as a 64-bit one.
    prefs.setValue(Preferences::user_id(), QVariant::fromValue<qint64>(5'000'000'000));
    prefs.setValue(Preferences::def_group(), 12);
    prefs.setValue(Preferences::product_line(), QVariant::fromValue<qint64>(2));
    EXPECT_EQ(runTask(helper.userId()), 5'000'000'000);
    EXPECT_EQ(runTask(helper.defGroup()), 12);
    EXPECT_EQ(runTask(helper.productLine()), 2);
}

TEST_F(PreferencesTest, WrongTypedValuesGiveTheDefaults) {
    helper.setInternalDefault(true);
    struct Case {
        const char* name;
        QString key;
        QVariant stored;
        std::function<bool()> readsDefault;
    };
    const QString raw = QStringLiteral("raw_key");
    const Case cases[] = {
        {"text where an id is expected", Preferences::user_id(), QStringLiteral("7"),
         [&] { return runTask(helper.userId()) == -1; }},
        {"real where an id is expected", Preferences::def_proj(), 7.0,
         [&] { return runTask(helper.defProj()) == -1; }},
        {"boolean where an id is expected", Preferences::def_scholar_project(), true,
         [&] { return runTask(helper.defScholarProject()) == -1; }},
        {"product line beyond int", Preferences::product_line(),
         QVariant::fromValue<qint64>(std::numeric_limits<qint64>::max()),
         [&] { return runTask(helper.productLine()) == 1; }},
        {"text where a flag is expected", Preferences::is_auth(), QStringLiteral("true"),
         [&] { return !runTask(helper.isAuth()); }},
        {"integer where a flag is expected", Preferences::is_logged_in(), 1,
         [&] { return !runTask(helper.isLoggedIn()); }},
        {"text for dark mode", QStringLiteral("is_dark_mode"), QStringLiteral("true"),
         [&] { return !helper.isDarkMode(); }},
        {"text for the internal flag keeps its default", QStringLiteral("is_internal"),
         QStringLiteral("false"), [&] { return runTask(helper.isInternal()); }},
        {"integer for the language code", QStringLiteral("language_code"), 9,
         [&] { return helper.languageCode() == std::nullopt; }},
        {"text for the chosen-language flag", QStringLiteral("init_selected_language"),
         QStringLiteral("true"), [&] { return helper.initSelectedLanguage() == std::nullopt; }},
        {"integer for a raw flag", raw, 1, [&] { return !runTask(helper.isTrue(raw)); }},
        {"flag for a raw text", raw, true,
         [&] { return runTask(helper.getStorageSync(raw)) == std::nullopt; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs.setValue(c.key, c.stored);
        EXPECT_TRUE(c.readsDefault());
        prefs.remove(c.key);
    }
}

TEST_F(PreferencesTest, InternalFlagFallsBackToItsSettableDefault) {
    EXPECT_FALSE(runTask(helper.isInternal()));
    EXPECT_FALSE(runTask(helper.isInternalDemo()));
    helper.setInternalDefault(true);
    EXPECT_TRUE(runTask(helper.isInternal()));
    EXPECT_FALSE(runTask(helper.isInternalDemo()));

    ASSERT_TRUE(runTask(helper.saveIsInternal(false)));
    EXPECT_FALSE(runTask(helper.isInternal()));
    // Shared by all families: no prefix.
    EXPECT_EQ(prefs.value(QStringLiteral("is_internal")), QVariant(false));
}

TEST_F(PreferencesTest, SecretsLandOnlyInTheCredentialStore) {
    for (const auto& environment :
         {EnvironmentFlags{true, false, false}, EnvironmentFlags{false, true, false},
          EnvironmentFlags{false, false, false}}) {
        flags = environment;
        ASSERT_TRUE(runTask(helper.saveAuthToken(kToken)));
        ASSERT_TRUE(runTask(helper.saveExpertToken(kToken)));
        ASSERT_TRUE(runTask(helper.saveExpertLoginStatus()));
        ASSERT_TRUE(runTask(helper.setUserInfo(account("quenby", "138"))));
        ASSERT_TRUE(runTask(helper.addUserInfo(account("quenby", "138"))));
        ASSERT_TRUE(runTask(helper.saveUserId(7)));
    }
    expectNoSecretInPlainStore();
    EXPECT_EQ(secure.entries().size(), 12);  // four entries in each of the three families
    EXPECT_EQ(prefs.value(QStringLiteral("external_isExpert")), QVariant(true));
    EXPECT_TRUE(secure.entries().value(QStringLiteral("dev_userInfo")).contains(kTokenMarker));

    ASSERT_TRUE(runTask(helper.removeUserInfo()));
    EXPECT_FALSE(secure.entries().contains(QStringLiteral("external_userInfo")));
}

TEST_F(PreferencesTest, RawKeyOperationsRefuseTokenBearingKeys) {
    const QString keys[] = {Preferences::auth_token(), QStringLiteral("external_userList"),
                            QStringLiteral("expertToken"), QStringLiteral("dev_userInfo")};
    for (const QString& key : keys) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_THROW(runTask(helper.setStorageSync(key, kToken)), Error);
        EXPECT_THROW(runTask(helper.setStorageBool(key, true)), Error);
        EXPECT_THROW(runTask(helper.getStorageSync(key)), Error);
        EXPECT_THROW(runTask(helper.removeStorage(key)), Error);
    }
    EXPECT_TRUE(prefs.keys().isEmpty());
    // Names that merely contain a secret name are ordinary keys.
    EXPECT_TRUE(
        runTask(helper.setStorageSync(QStringLiteral("internal_authTokenHint"), QStringLiteral("x"))));
}

TEST_F(PreferencesTest, RawKeysAreUsedExactlyAsGiven) {
    const QString bare = QStringLiteral("userModeActive_res");
    const QString prefixed = Preferences::user_mode_active(QStringLiteral("res"));
    ASSERT_TRUE(runTask(helper.setStorageBool(bare, true)));
    ASSERT_TRUE(runTask(helper.setStorageBool(prefixed, true)));
    ASSERT_TRUE(runTask(helper.setStorageSync(QStringLiteral("ctx"), QStringLiteral("{\"a\":\"😀\"}"))));

    ASSERT_TRUE(runTask(helper.removeStorage(bare)));
    EXPECT_FALSE(prefs.contains(bare));
    EXPECT_TRUE(runTask(helper.isTrue(prefixed)));
    EXPECT_EQ(runTask(helper.getStorageSync(QStringLiteral("ctx"))), QStringLiteral("{\"a\":\"😀\"}"));
}

TEST_F(PreferencesTest, RefusedWriteAnswersFalseAndKeepsTheOldValue) {
    ASSERT_TRUE(runTask(helper.saveUserId(5)));
    ASSERT_TRUE(runTask(helper.saveAuthToken(QStringLiteral("old"))));
    prefs.failWrites(true);
    EXPECT_FALSE(runTask(helper.saveUserId(6)));
    EXPECT_FALSE(runTask(helper.removeMerchant()));
    EXPECT_EQ(runTask(helper.userId()), 5);

    secure.failNext(true);
    EXPECT_FALSE(runTask(helper.saveAuthToken(QStringLiteral("new"))));
    EXPECT_EQ(runTask(helper.authToken()), QStringLiteral("old"));
}

TEST_F(PreferencesTest, ChangeLanguageNeverLeavesLocaleAndCodeApart) {
    KeyFailingPreferences failing;
    SharedPreferenceHelper languageHelper(failing, secure);
    ASSERT_TRUE(runTask(languageHelper.changeLanguage(QStringLiteral("zh_RES"), QStringLiteral("RES"))));
    EXPECT_EQ(languageHelper.languageLocale(), QStringLiteral("zh_RES"));
    EXPECT_EQ(languageHelper.languageCode(), QStringLiteral("RES"));

    failing.failingKey = QStringLiteral("language_code");
    EXPECT_FALSE(runTask(languageHelper.changeLanguage(QStringLiteral("zh_QIZ"), QStringLiteral("QIZ"))));
    EXPECT_EQ(languageHelper.languageLocale(), QStringLiteral("zh_RES"));
    EXPECT_EQ(languageHelper.languageCode(), QStringLiteral("RES"));
}

TEST_F(PreferencesTest, AddUserInfoKeysByMerchantAndPhone) {
    EXPECT_FALSE(runTask(helper.addUserInfo(account("quenby", nullptr))));
    EXPECT_FALSE(runTask(helper.addUserInfo(account(nullptr, "138"))));
    EXPECT_FALSE(secure.entries().contains(Preferences::user_list()));

    ASSERT_TRUE(runTask(helper.addUserInfo(account("quenby", "138", QStringLiteral("first")))));
    ASSERT_TRUE(runTask(helper.addUserInfo(account("tarnell", "139"))));
    ASSERT_TRUE(runTask(helper.addUserInfo(account("quenby", "138", QStringLiteral("second")))));

    const Json list = helper.getUserList();
    ASSERT_EQ(list.size(), 2u);
    // Replaced in place, not moved to the end.
    EXPECT_EQ(list.begin().key(), "quenby-138");
    EXPECT_EQ(list["quenby-138"]["nickName"], "second");
    EXPECT_EQ(Json::parse(toStdString(secure.entries().value(Preferences::user_list()))), list);
}

TEST_F(PreferencesTest, AddUserInfoReadsTheStoredListBeforeWriting) {
    Json stored = Json::object();
    stored["tarnell-139"] = account("tarnell", "139");
    runTask(secure.write(Preferences::user_list(), toQString(stored.dump())));

    ASSERT_TRUE(runTask(helper.addUserInfo(account("quenby", "138"))));
    const Json list = helper.getUserList();
    EXPECT_TRUE(list.contains("tarnell-139"));
    EXPECT_TRUE(list.contains("quenby-138"));
}

TEST_F(PreferencesTest, AddUserInfoThatCannotBeStoredLeavesTheListAsItWas) {
    ASSERT_TRUE(runTask(helper.addUserInfo(account("quenby", "138", QStringLiteral("first")))));
    const Json before = helper.getUserList();

    secure.failNext(true);
    EXPECT_FALSE(runTask(helper.addUserInfo(account("quenby", "138", QStringLiteral("second")))));
    secure.failNext(true);
    EXPECT_FALSE(runTask(helper.addUserInfo(account("tarnell", "139"))));
    EXPECT_EQ(helper.getUserList(), before);
}

TEST_F(PreferencesTest, OverlappingAddUserInfoCallsKeepBothAccounts) {
    DeferredSecureStore deferred;
    SharedPreferenceHelper deferredHelper(prefs, deferred);
    runTask(deferredHelper.load());
    auto first = deferredHelper.addUserInfo(account("quenby", "138"));
    auto second = deferredHelper.addUserInfo(account("tarnell", "139"));
    EXPECT_TRUE(deferred.entries.isEmpty());  // both writes are still under way
    EXPECT_TRUE(runTask(std::move(first)));
    EXPECT_TRUE(runTask(std::move(second)));

    const Json stored = Json::parse(toStdString(deferred.entries.value(Preferences::user_list())));
    EXPECT_TRUE(stored.contains("quenby-138"));
    EXPECT_TRUE(stored.contains("tarnell-139"));
}

TEST_F(PreferencesTest, RememberedAccountsBelongToTheirFamily) {
    ASSERT_TRUE(runTask(helper.addUserInfo(account("quenby", "138"))));
    useExternal();
    EXPECT_TRUE(helper.getUserList().empty());
    useInternal();
    EXPECT_EQ(helper.getUserList().size(), 1u);
}

TEST_F(PreferencesTest, LoadReadsEveryFamilyAndKeepsWhatConvertsBeforeAFault) {
    QList<QString> logged;
    static QList<QString>* sink = nullptr;
    sink = &logged;
    const auto previousHandler = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) { sink->append(message); });

    Json partlyBroken = Json::object();
    partlyBroken["a-1"] = account("a", "1");
    partlyBroken["b-2"] = 7;
    partlyBroken["c-3"] = account("c", "3");
    runTask(secure.write(QStringLiteral("internal_userList"), toQString(partlyBroken.dump())));
    runTask(secure.write(QStringLiteral("external_userList"), QStringLiteral("{not json %1").arg(kToken)));
    runTask(helper.load());
    qInstallMessageHandler(previousHandler);

    useInternal();
    const Json internalList = helper.getUserList();
    ASSERT_EQ(internalList.size(), 1u);
    EXPECT_TRUE(internalList.contains("a-1"));
    useExternal();
    EXPECT_TRUE(helper.getUserList().empty());

    ASSERT_EQ(logged.size(), 2);
    for (const QString& line : logged) {
        EXPECT_TRUE(line.contains(QStringLiteral("转换用户列表发生错误")));
        EXPECT_FALSE(line.contains(kTokenMarker));
    }
}

TEST_F(PreferencesTest, LoadMovesSecretsLeftInThePlainStore) {
    prefs.setValue(QStringLiteral("internal_authToken"), kToken);
    prefs.setValue(QStringLiteral("dev_expertToken"), kToken);
    Json list = Json::object();
    list["quenby-138"] = account("quenby", "138");
    prefs.setValue(QStringLiteral("external_userList"), toQString(list.dump()));
    // The credential store's copy is the newer one.
    prefs.setValue(QStringLiteral("external_authToken"), QStringLiteral("stale"));
    runTask(secure.write(QStringLiteral("external_authToken"), QStringLiteral("current")));
    prefs.setValue(QStringLiteral("internal_userId"), 3);

    runTask(helper.load());

    expectNoSecretInPlainStore();
    EXPECT_EQ(prefs.keys(), QStringList{QStringLiteral("internal_userId")});
    EXPECT_EQ(secure.entries().value(QStringLiteral("internal_authToken")), kToken);
    EXPECT_EQ(secure.entries().value(QStringLiteral("dev_expertToken")), kToken);
    EXPECT_EQ(secure.entries().value(QStringLiteral("external_authToken")), QStringLiteral("current"));
    useExternal();
    EXPECT_TRUE(helper.getUserList().contains("quenby-138"));
}

TEST_F(PreferencesTest, LoadKeepsAPlainSecretUntilItsSafeCopyExists) {
    prefs.setValue(QStringLiteral("dev_authToken"), kToken);
    secure.failNext(true);
    runTask(helper.load());
    // Losing it would sign the user out; the next start tries again.
    EXPECT_EQ(prefs.value(QStringLiteral("dev_authToken")).toString(), kToken);

    runTask(helper.load());
    EXPECT_FALSE(prefs.contains(QStringLiteral("dev_authToken")));
    EXPECT_EQ(secure.entries().value(QStringLiteral("dev_authToken")), kToken);
}

class ChatPreferencesTest : public PreferencesTest {
protected:
    ChatPreferenceHelper chat{prefs};
};

TEST_F(ChatPreferencesTest, CacheKeyCarriesFlowTypeAndTemplate) {
    EXPECT_EQ(ChatPreferenceHelper::cacheKey(7, 12), QStringLiteral("internal_chatCache_7_12"));
    useExternal();
    EXPECT_EQ(ChatPreferenceHelper::cacheKey(7, 12), QStringLiteral("external_chatCache_7_12"));
}

TEST_F(ChatPreferencesTest, AnswersRoundTripAndCleanRemovesExactlyThatConversation) {
    const QMap<QString, QString> answers{{QStringLiteral("101"), QStringLiteral("It's \"fine\" 😀")},
                                         {QStringLiteral("102"), QString()}};
    ASSERT_TRUE(runTask(chat.saveChatData(7, 12, answers)));
    ASSERT_TRUE(runTask(chat.saveChatData(7, 13, answers)));
    EXPECT_EQ(runTask(chat.getChatData(7, 12)), answers);

    ASSERT_TRUE(chat.cleanCache(7, 12));
    EXPECT_FALSE(prefs.contains(QStringLiteral("internal_chatCache_7_12")));
    EXPECT_TRUE(prefs.contains(QStringLiteral("internal_chatCache_7_13")));
    EXPECT_TRUE(runTask(chat.getChatData(7, 12)).isEmpty());
}

TEST_F(ChatPreferencesTest, StoredCacheIsCheckedWhenRead) {
    struct Case {
        const char* name;
        QVariant stored;
        bool fails;
    };
    const Case cases[] = {
        {"empty text", QString(), false},
        {"value of another type", 12, false},
        {"not JSON", QStringLiteral("{oops"), true},
        {"JSON array", QStringLiteral("[\"a\"]"), true},
        {"answer that is a number", QStringLiteral("{\"101\":5}"), true},
    };
    const QString key = ChatPreferenceHelper::cacheKey(7, 12);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs.setValue(key, c.stored);
        if (c.fails) {
            EXPECT_THROW(runTask(chat.getChatData(7, 12)), JsonError);
        } else {
            EXPECT_TRUE(runTask(chat.getChatData(7, 12)).isEmpty());
        }
    }
}

}  // namespace
}  // namespace qd::framework
