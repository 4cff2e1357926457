#include "framework/stores/auth_store.h"
#include "framework/config/config.h"
#include "framework/config/endpoints.h"
#include "framework/data/api/auth_api.h"
#include "framework/data/api/auth_repository.h"
#include "framework/data/api/auth_token_refresher.h"
#include "framework/data/network/app_log_sink.h"
#include "framework/data/network/dio_client.h"
#include "framework/data/network/http_client.h"
#include "framework/data/network/network_module.h"
#include "framework/data/preferences/helper_account_preferences.h"
#include "framework/data/preferences/preferences.h"
#include "framework/data/preferences/shared_preference_helper.h"
#include "testing/account_replies.h"
#include "testing/config_snapshot.h"
#include "testing/event_recorder.h"
#include "testing/event_wait.h"
#include "testing/fake_clock.h"
#include "testing/fakes/fake_preferences.h"
#include "testing/fakes/fake_secure_store.h"
#include "testing/rest_gateway.h"
#include "testing/run_task.h"

#include <gtest/gtest.h>

namespace qd::framework {
namespace {

using test::EventRecorder;
using test::RestReply;
using test::runTask;
using test::StandInAccount;

class SilentLog : public AppLogSink {
public:
    void appendLog(const QString&) override {}
};

// The account store over the real repository, client and preference helper, talking to the
// stand-in gateway.
class AuthStoreTest : public ::testing::Test {
protected:
    AuthStoreTest() {
        Config::merchant = QStringLiteral("default-merchant");
        Config::homeRoute = QStringLiteral("/dashboard");
        Config::isInternal = false;
        Config::isDev = false;
        Config::userType = 100;
        Config::languageType = 1;
        Config::appCode = QStringLiteral("corvath_research_desktop");
        Endpoints::baseUrl = gateway.baseUrl();
        Preferences::setEnvironmentSource([] { return EnvironmentFlags{false, false, false}; });
        runTask(helper.load());

        AuthApiSettings apiSettings;
        apiSettings.clock = &clock;
        apiSettings.registrationChannel = QStringLiteral("desk");
        repository = std::make_shared<AuthRepository>(
            std::make_shared<AuthApi>(std::make_shared<DioClient>(http), apiSettings), account);
        createStore();
    }

    ~AuthStoreTest() override { Preferences::setEnvironmentSource({}); }

    void createStore() {
        AuthStoreSettings settings;
        settings.testMerchant = QStringLiteral("trial");
        settings.defaultChannel = QStringLiteral("desk");
        settings.imageHost = QStringLiteral("img.example.org");
        AuthStoreHooks hooks;
        hooks.editionChosen = [this] { return editionChosen; };
        hooks.closeSocket = [this] { ++socketCloses; };
        hooks.teardownAccount = [this] { ++teardowns; };
        store = std::make_unique<AuthStore>(repository, clock, settings, hooks);
    }

    void serveLogin(const QString& path, const StandInAccount& who, const QString& token, int status = 1) {
        gateway.on(path, RestReply::envelope(200, who.loginReply(token, status)));
    }

    Json lastBody(const QString& path) const {
        const auto requests = gateway.requests(path);
        return requests.isEmpty() ? Json() : requests.last().json();
    }

    std::optional<QString> storedToken() { return runTask(helper.authToken()); }

    test::ConfigSnapshot config;
    test::RestGateway gateway;
    test::FakeClock clock;
    test::FakePreferences preferences;
    test::FakeSecureStore secureStore;
    SharedPreferenceHelper helper{preferences, secureStore};
    std::shared_ptr<HelperAccountPreferences> account = std::make_shared<HelperAccountPreferences>(helper);
    std::shared_ptr<HttpClient> http = NetworkModule::provideDio(account, std::make_shared<SilentLog>());
    std::shared_ptr<AuthRepository> repository;
    std::shared_ptr<AuthStore> store;
    EventRecorder events{{QStringLiteral("loginSuccess"), QStringLiteral("routerGo"), QStringLiteral("toast"),
                          QStringLiteral("onAuthFail")}};
    bool editionChosen = true;
    int socketCloses = 0;
    int teardowns = 0;
};

// --- Login paths ---------------------------------------------------------------------------------

struct LoginPath {
    const char* name;
    const char* endpoint;
    std::function<QCoro::Task<VerifySmsResp>(AuthStore&)> login;
};

class LoginPaths : public AuthStoreTest, public ::testing::WithParamInterface<LoginPath> {};

TEST_P(LoginPaths, StoreTheSessionThenEnterTheHomeRoute) {
    const LoginPath& path = GetParam();
    const StandInAccount ada;
    serveLogin(QString::fromLatin1(path.endpoint), ada, QStringLiteral("token-ada"));
    store->setPhone(QStringLiteral("13800000000"));
    store->setCode(QStringLiteral("123456"));
    store->setInviteCode(QStringLiteral("INV"));
    // The login-success listener reads what the websocket login will read: the stored session.
    std::optional<QString> tokenAtLoginSuccess;
    qint64 userIdAtLoginSuccess = 0;
    EventListener probe([&] {
        tokenAtLoginSuccess = runTask(helper.authToken());
        userIdAtLoginSuccess = store->userId().get();
    });
    Application::on(QStringLiteral("loginSuccess"), probe, SubscribeOptions{true});

    const VerifySmsResp reply = runTask(path.login(*store));
    Application::off(QStringLiteral("loginSuccess"), probe);

    EXPECT_EQ(reply.userId, 42);
    EXPECT_EQ(events.lines(), (QStringList{"loginSuccess", "routerGo=/dashboard"}));
    EXPECT_EQ(tokenAtLoginSuccess, QStringLiteral("token-ada"));
    EXPECT_EQ(userIdAtLoginSuccess, 42);
    EXPECT_TRUE(store->isLoggedIn);
    EXPECT_EQ(store->userType().get(), 100);
    EXPECT_EQ(store->merchant().get(), "m-ada");
    EXPECT_EQ(store->channel().get(), "web");
    EXPECT_EQ(store->phone().get(), "13800000000");
    EXPECT_EQ(store->nickName(), "Ada");
    EXPECT_TRUE(store->authSuccess().get());
    EXPECT_EQ(runTask(helper.userId()), 42);
    EXPECT_TRUE(runTask(helper.isLoggedIn()));
    EXPECT_TRUE(test::waitUntil([&] { return runTask(helper.isAuth()); }, 2000));
    EXPECT_EQ(secureStore.entries().value(Preferences::auth_token()), "token-ada");
    const Json body = lastBody(QString::fromLatin1(path.endpoint));
    EXPECT_EQ(body.value("userType", 0), 100);
    EXPECT_EQ(body.value("merchant", ""), "default-merchant");
    EXPECT_EQ(body.value("appCode", ""), "corvath_research_desktop");
}

INSTANTIATE_TEST_SUITE_P(
    Table, LoginPaths,
    ::testing::Values(
        LoginPath{"Sms", "/auth/verifySms", [](AuthStore& store) { return store.verifySms(); }},
        LoginPath{"Password", "/auth/loginByPwd",
                  [](AuthStore& store) { return store.loginByPwd(QStringLiteral("13800000000"), "pw"); }},
        LoginPath{"Account", "/workbench/hospital/loginByAccount",
                  [](AuthStore& store) { return store.loginByAccount(QStringLiteral("ada"), "pw"); }},
        LoginPath{"Registration", "/auth/registerByPwd",
                  [](AuthStore& store) {
                      return store.registerByPwd(QStringLiteral("13800000000"), "pw", "Ada", 30, 1, "Lab");
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

struct ReviewCase {
    int status;
    const char* toast;
};

class HeldForReview : public AuthStoreTest, public ::testing::WithParamInterface<ReviewCase> {};

TEST_P(HeldForReview, ToastsTheStatusAndRoutesToTheReviewPage) {
    StandInAccount ada;
    ada.status = 1;  // the record's own status plays no part
    serveLogin(QStringLiteral("/auth/loginByPwd"), ada, QStringLiteral("t"), GetParam().status);

    runTask(store->loginByPwd(QStringLiteral("13800000000"), QStringLiteral("pw")));

    const QString review = QStringLiteral("/login/review/") + QString::number(GetParam().status);
    EXPECT_EQ(events.lines(), (QStringList{QStringLiteral("toast=") + QString::fromUtf8(GetParam().toast),
                                           QStringLiteral("routerGo=") + review}));
    EXPECT_FALSE(store->allowEnter());
    // Held accounts are still marked authorised.
    EXPECT_TRUE(test::waitUntil([&] { return runTask(helper.isAuth()); }, 2000));
}

INSTANTIATE_TEST_SUITE_P(Table, HeldForReview,
                         ::testing::Values(ReviewCase{0, "审核中"}, ReviewCase{2, "禁用"},
                                           ReviewCase{5, "待审核"}, ReviewCase{10, "已注销"}),
                         [](const auto& info) { return "Status" + std::to_string(info.param.status); });

TEST_F(AuthStoreTest, TrialStatusEnters) {
    serveLogin(QStringLiteral("/auth/loginByPwd"), StandInAccount(), QStringLiteral("t"), 7);
    runTask(store->loginByPwd(QStringLiteral("13800000000"), QStringLiteral("pw")));
    EXPECT_EQ(events.lines(), (QStringList{"loginSuccess", "routerGo=/dashboard"}));
}

TEST_F(AuthStoreTest, WithoutAChosenEditionGoesToTheChooserAfterLoginSuccess) {
    editionChosen = false;
    serveLogin(QStringLiteral("/auth/loginByPwd"), StandInAccount(), QStringLiteral("t"));
    runTask(store->loginByPwd(QStringLiteral("13800000000"), QStringLiteral("pw")));
    EXPECT_EQ(events.lines(), (QStringList{"loginSuccess", "routerGo=/appSelection"}));
}

TEST_F(AuthStoreTest, ExpertTokenOnlyForExpertTypes) {
    StandInAccount expert;
    serveLogin(QStringLiteral("/auth/loginByPwd"), expert, QStringLiteral("expert-token"));
    runTask(store->loginByPwd(QStringLiteral("13800000000"), QStringLiteral("pw")));
    EXPECT_EQ(secureStore.entries().value(Preferences::expert_token()), "expert-token");

    StandInAccount user;
    user.type = 2;
    user.userId = 43;
    serveLogin(QStringLiteral("/auth/verifySms"), user, QStringLiteral("user-token"));
    runTask(store->verifySms());
    EXPECT_EQ(secureStore.entries().value(Preferences::expert_token()), "expert-token")
        << "a plain user's login leaves the expert token alone";
}

TEST_F(AuthStoreTest, RecordWithoutMerchantOrPhoneTakesTheDefaultsAndIsNotRemembered) {
    StandInAccount bare;
    bare.merchant.reset();
    bare.phoneNumber.reset();
    bare.channel.reset();
    serveLogin(QStringLiteral("/auth/loginByPwd"), bare, QStringLiteral("t"));
    store->setPhone(QStringLiteral("13900000000"));

    runTask(store->loginByPwd(QStringLiteral("13900000000"), QStringLiteral("pw")));

    EXPECT_EQ(store->merchant().get(), "default-merchant");
    EXPECT_EQ(store->channel().get(), "desk");
    EXPECT_EQ(store->phone().get(), "");
    EXPECT_TRUE(store->getUserList().isEmpty());
}

TEST_F(AuthStoreTest, FailedLoginChangesNothing) {
    gateway.on(QStringLiteral("/auth/loginByPwd"),
               RestReply::envelope(500, std::nullopt, QStringLiteral("密码错误")));
    EXPECT_ANY_THROW(runTask(store->loginByPwd(QStringLiteral("13800000000"), QStringLiteral("bad"))));
    EXPECT_EQ(store->userId().get(), -1);
    EXPECT_FALSE(store->isLoggedIn);
    EXPECT_EQ(storedToken(), std::nullopt);
    EXPECT_EQ(events.count(QStringLiteral("loginSuccess")), 0);
}

TEST_F(AuthStoreTest, RefusedLoginWriteStopsTheSteps) {
    serveLogin(QStringLiteral("/auth/loginByPwd"), StandInAccount(), QStringLiteral("t"));
    preferences.failWrites(true);
    EXPECT_ANY_THROW(runTask(store->loginByPwd(QStringLiteral("13800000000"), QStringLiteral("pw"))));
    EXPECT_EQ(events.count(QStringLiteral("loginSuccess")), 0);
    EXPECT_EQ(store->userId().get(), -1);
}

// --- Start-up restore ----------------------------------------------------------------------------

TEST_F(AuthStoreTest, InitWithARecordRestoresTheAccount) {
    StandInAccount ada;
    gateway.on(QStringLiteral("/index/init"),
               RestReply::envelope(200, test::initReply(42, 7, 100, false, ada.userInfo())));

    const InitData reply = runTask(store->init(QStringLiteral("/login")));

    EXPECT_EQ(reply.time, 1700000000000);
    EXPECT_EQ(store->time().get(), 1700000000000);
    EXPECT_TRUE(store->initStarted);
    EXPECT_EQ(store->userId().get(), 42);
    EXPECT_EQ(store->userStatus().get(), 7);
    EXPECT_EQ(store->merchant().get(), "m-ada");
    EXPECT_EQ(store->productLine().get(), 1) << "the stored product line (1 when none)";
    EXPECT_EQ(events.lines(), (QStringList{"loginSuccess", "routerGo=/dashboard"}));
    EXPECT_TRUE(test::waitUntil([&] { return store->getUserList().size() == 1; }, 2000));
}

TEST_F(AuthStoreTest, InitWithoutARecordLeavesMerchantChannelAndPhone) {
    store->setMerchant(QStringLiteral("chosen"));
    store->setPhone(QStringLiteral("13700000000"));
    gateway.on(QStringLiteral("/index/init"), RestReply::envelope(200, test::initReply(9, 1, 2, false)));

    runTask(store->init(QStringLiteral("/login")));

    EXPECT_EQ(store->userId().get(), 9);
    EXPECT_EQ(store->userType().get(), 2);
    EXPECT_EQ(store->merchant().get(), "chosen");
    EXPECT_EQ(store->channel().get(), "desk");
    EXPECT_EQ(store->phone().get(), "13700000000");
}

TEST_F(AuthStoreTest, FailedInitRoutesToTheGivenRouteAndFails) {
    gateway.on(QStringLiteral("/index/init"), RestReply::envelope(500, std::nullopt, QStringLiteral("down")));
    EXPECT_ANY_THROW(runTask(store->init(QStringLiteral("/login"))));
    EXPECT_EQ(events.lines(), (QStringList{"routerGo=/login"}));
}

TEST_F(AuthStoreTest, LoginCheckWithGuideSignsOutAndReportsOnAuthFail) {
    runTask(helper.saveAuthToken(QStringLiteral("old")));
    gateway.on(QStringLiteral("/index/init"), RestReply::envelope(200, test::initReply(42, 1, 100, true)));
    gateway.on(QStringLiteral("/auth/checkH5Auth"), RestReply::envelope(200, Json{{"guide", true}}));

    runTask(store->init(QStringLiteral("/login")));
    ASSERT_TRUE(test::waitUntil([&] { return events.count(QStringLiteral("onAuthFail")) == 1; }, 3000));

    EXPECT_EQ(events.lines(), (QStringList{"onAuthFail"}));
    EXPECT_EQ(store->userId().get(), -1);
    EXPECT_FALSE(store->isLoggedIn);
    EXPECT_TRUE(test::waitUntil([&] { return storedToken() == QString(); }, 2000));
    EXPECT_EQ(lastBody(QStringLiteral("/auth/checkH5Auth")).value("appCode", ""), "corvath_research_desktop");
}

TEST_F(AuthStoreTest, LoginCheckWithoutGuideEntersWithTheCurrentStatus) {
    gateway.on(QStringLiteral("/index/init"), RestReply::envelope(200, test::initReply(42, 1, 100, true)));
    gateway.on(QStringLiteral("/auth/checkH5Auth"),
               RestReply::envelope(
                   200, Json{{"guide", false}, {"userId", 77}, {"token", "checked"}, {"status", 5}}));

    runTask(store->init(QStringLiteral("/login")));
    ASSERT_TRUE(test::waitUntil([&] { return events.count(QStringLiteral("loginSuccess")) == 1; }, 3000));

    EXPECT_EQ(store->userId().get(), 77);
    EXPECT_TRUE(store->isLoggedIn);
    EXPECT_TRUE(test::waitUntil([&] { return storedToken() == QStringLiteral("checked"); }, 2000));
}

// --- Token, permissions, tiles -------------------------------------------------------------------

TEST_F(AuthStoreTest, RefreshStoresAndReturnsAnEmptyToken) {
    runTask(helper.saveUserId(42));
    runTask(helper.saveAuthToken(QStringLiteral("old")));
    gateway.on(QStringLiteral("/auth/refreshToken"), RestReply::envelope(200, Json("")));

    EXPECT_EQ(runTask(store->refreshToken()), QString());
    EXPECT_EQ(storedToken(), QString());
    EXPECT_EQ(lastBody(QStringLiteral("/auth/refreshToken")).value("userId", 0), 42);
    EXPECT_EQ(store->userId().get(), 42);
}

// An expired session met by any call is repaired by the store's own refresh: the new token is
// stored, the call repeated with it, and the store takes the stored user id it refreshed for.
TEST_F(AuthStoreTest, TheRestClientsRefreshIsTheStoresOwn) {
    runTask(helper.saveUserId(42));
    runTask(helper.saveAuthToken(QStringLiteral("expired")));
    // The client holds its refresher weakly, as the locator owns it.
    const auto refresher = std::make_shared<AuthTokenRefresher>(store);
    http->setTokenRefresher(refresher);
    gateway.on(QStringLiteral("/auth/refreshToken"), RestReply::envelope(200, Json("fresh-token")));
    gateway.on(QStringLiteral("/auth/queryUserStatus"),
               RestReply::handler([](const test::HttpRequest& request) {
                   return request.header("token") == "fresh-token" ? RestReply::envelope(200, Json(1))
                                                                   : RestReply::envelope(401);
               }));
    ASSERT_EQ(store->userId().get(), -1);

    const auto api = std::make_shared<AuthApi>(std::make_shared<DioClient>(http), AuthApiSettings());
    EXPECT_EQ(runTask(api->queryStatus(42)), 1);
    EXPECT_EQ(storedToken(), QStringLiteral("fresh-token"));
    EXPECT_EQ(lastBody(QStringLiteral("/auth/refreshToken")).value("userId", 0), 42);
    EXPECT_EQ(gateway.requestCount(QStringLiteral("/auth/queryUserStatus")), 2);
    EXPECT_EQ(store->userId().get(), 42);

    store.reset();
    const auto orphan = std::make_shared<AuthTokenRefresher>(std::weak_ptr<AuthStore>());
    http->setTokenRefresher(orphan);
    EXPECT_THROW(runTask(http->tokenRefresher().lock()->refreshToken()), Error);
}

TEST_F(AuthStoreTest, GetUserIdFallsBackToTheStoredOne) {
    EXPECT_EQ(runTask(store->getUserId()), -1);
    runTask(helper.saveUserId(12));
    EXPECT_EQ(runTask(store->getUserId()), 12);
}

TEST_F(AuthStoreTest, PermissionsAreCachedUntilAForcedQuery) {
    const StandInAccount ada;
    gateway.on(
        QStringLiteral("/auth/queryMyPermission/1"),
        RestReply::envelope(200, ada.permissions({QStringLiteral("project"), QStringLiteral("subject")})));

    EXPECT_EQ(store->homePage(), "/dashboard");
    runTask(store->queryMyPermission());
    runTask(store->queryMyPermission());
    EXPECT_EQ(gateway.requestCount(QStringLiteral("/auth/queryMyPermission/1")), 1);
    EXPECT_EQ(store->homePage(), "/project");
    EXPECT_TRUE(store->hasPermission(QStringLiteral("p-42")));
    EXPECT_EQ(store->nickName(), "Ada");

    runTask(store->queryMyPermission(true));
    EXPECT_EQ(gateway.requestCount(QStringLiteral("/auth/queryMyPermission/1")), 2);
}

TEST_F(AuthStoreTest, APermissionListedAsFalseIsNotGranted) {
    const StandInAccount ada;
    Json reply = ada.permissions({QStringLiteral("project")});
    reply["permissions"] = {{"export", false}, {"import", true}};
    gateway.on(QStringLiteral("/auth/queryMyPermission/1"), RestReply::envelope(200, reply));

    runTask(store->queryMyPermission());
    EXPECT_FALSE(store->hasPermission(QStringLiteral("export")));
    EXPECT_TRUE(store->hasPermission(QStringLiteral("import")));
    EXPECT_FALSE(store->hasPermission(QStringLiteral("absent")));
}

struct TileCase {
    const char* name;
    QStringList pages;
    QString merchant;
    QStringList expected;
};

class SidebarTiles : public AuthStoreTest, public ::testing::WithParamInterface<TileCase> {};

TEST_P(SidebarTiles, KeepPermittedAndAlwaysShownTilesInOrder) {
    const TileCase& c = GetParam();
    gateway.on(QStringLiteral("/auth/queryMyPermission/1"),
               RestReply::envelope(200, StandInAccount().permissions(c.pages)));
    runTask(store->queryMyPermission());
    store->setMerchant(c.merchant);

    QList<SideBarTiles> candidates;
    for (const char* key : {"permission", "dashboard", "scholar", "device", "creative-bench"}) {
        candidates.append({QString(), QString(), QString::fromLatin1(key)});
    }
    QStringList kept;
    for (const SideBarTiles& tile : store->resetSidebarTileList(candidates)) {
        kept << tile.key;
    }
    EXPECT_EQ(kept, c.expected);
    EXPECT_EQ(store->sidebarTiles().get().size(), c.expected.size());
}

INSTANTIATE_TEST_SUITE_P(
    Table, SidebarTiles,
    ::testing::Values(
        TileCase{"NoPages", {}, "m", {"dashboard", "device", "creative-bench"}},
        TileCase{
            "PermittedPage", {"permission"}, "m", {"permission", "dashboard", "device", "creative-bench"}},
        TileCase{"TestMerchantSeesAll",
                 {},
                 "trial",
                 {"permission", "dashboard", "scholar", "device", "creative-bench"}},
        TileCase{"EmptyMerchantIsNotTheTestMerchant", {}, "", {"dashboard", "device", "creative-bench"}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Validation and the success pulse ------------------------------------------------------------

struct ValidationCase {
    const char* name;
    bool internal;
    bool phone;  // false: the code field
    const char* input;
    const char* message;  // empty: no message
};

class Validation : public AuthStoreTest, public ::testing::WithParamInterface<ValidationCase> {};

TEST_P(Validation, SetsTheFieldMessage) {
    const ValidationCase& c = GetParam();
    Config::isInternal = c.internal;
    // Typing something else first, so that the input under test is a change.
    if (c.phone) {
        store->setPhone(QStringLiteral("x"));
        store->setPhone(QString::fromUtf8(c.input));
    } else {
        store->setCode(QStringLiteral("x"));
        store->setCode(QString::fromUtf8(c.input));
    }
    const auto& message = c.phone ? store->errorStore().phone().get() : store->errorStore().code().get();
    if (*c.message == '\0') {
        EXPECT_EQ(message, std::nullopt);
    } else {
        EXPECT_EQ(message, QString::fromUtf8(c.message));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Validation,
    ::testing::Values(ValidationCase{"ElevenDigits", false, true, "13812345678", ""},
                      ValidationCase{"StartsWith2", false, true, "23812345678", "请输入正确的手机号码"},
                      ValidationCase{"TenDigits", false, true, "1381234567", "请输入正确的手机号码"},
                      ValidationCase{"Letter", false, true, "1381234567a", "请输入正确的手机号码"},
                      ValidationCase{"EmptyPhone", false, true, "", "请输入手机号码"},
                      ValidationCase{"InternalName", true, true, "ada", ""},
                      ValidationCase{"InternalEmpty", true, true, "", "请输入账号"},
                      ValidationCase{"LeadingZeros", false, false, "0012", ""},
                      ValidationCase{"Negative", false, false, "-3", ""},
                      ValidationCase{"CodeWithLetter", false, false, "12a", "请输入正确的验证码"},
                      ValidationCase{"EmptyCode", false, false, "", "请输入验证码"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AuthStoreTest, InitialValuesAreNotValidated) {
    EXPECT_FALSE(store->errorStore().hasErrorsInLogin());
}

TEST_F(AuthStoreTest, AuthSuccessIsAPulseOfAbout200Ms) {
    store->onAuth(1);
    EXPECT_TRUE(store->authSuccess().get());
    clock.advance(199);
    EXPECT_TRUE(store->authSuccess().get());
    clock.advance(1);
    EXPECT_FALSE(store->authSuccess().get());
    store->onAuth(1);
    clock.advance(200);
    EXPECT_FALSE(store->authSuccess().get()) << "every authorisation pulses";
}

// --- Leaving an account --------------------------------------------------------------------------

TEST_F(AuthStoreTest, LogoutForgetsTheAccountAndTakesItsServicesDown) {
    const StandInAccount ada;
    serveLogin(QStringLiteral("/auth/loginByPwd"), ada, QStringLiteral("token-ada"));
    gateway.on(QStringLiteral("/auth/queryMyPermission/1"),
               RestReply::envelope(200, ada.permissions({"project"})));
    runTask(store->loginByPwd(QStringLiteral("13800000000"), QStringLiteral("pw")));
    runTask(store->queryMyPermission());
    store->resetSidebarTileList({{QString(), QString(), QStringLiteral("project")}});

    store->logout();

    EXPECT_FALSE(store->isLoggedIn);
    EXPECT_EQ(store->userId().get(), -1);
    EXPECT_FALSE(store->userInfo().get().has_value());
    EXPECT_FALSE(store->userPermissions().get().has_value());
    EXPECT_TRUE(store->sidebarTiles().get().isEmpty());
    EXPECT_EQ(store->homePage(), "/dashboard");
    EXPECT_EQ(socketCloses, 1);
    EXPECT_EQ(teardowns, 1);
    EXPECT_TRUE(test::waitUntil([&] { return storedToken() == QString(); }, 2000));
    EXPECT_EQ(runTask(helper.userId()), -1);
}

TEST_F(AuthStoreTest, SwitchingToAnotherAccountDropsTheFirstAccountsPermissions) {
    const StandInAccount ada;
    gateway.on(QStringLiteral("/auth/queryMyPermission/1"),
               RestReply::envelope(200, ada.permissions({"project"})));
    serveLogin(QStringLiteral("/auth/loginByPwd"), ada, QStringLiteral("token-ada"));
    runTask(store->loginByPwd(QStringLiteral("13800000000"), QStringLiteral("pw")));
    runTask(store->queryMyPermission());

    StandInAccount bob;
    bob.userId = 43;
    bob.nickName = QStringLiteral("Bob");
    UserInfo bobRecord = fromJson<UserInfo>(bob.userInfo());
    bobRecord.token = QStringLiteral("token-bob");
    store->switchUser(bobRecord);

    EXPECT_EQ(store->userId().get(), 43);
    EXPECT_FALSE(store->userPermissions().get().has_value());
    EXPECT_EQ(store->nickName(), "Bob");
    EXPECT_EQ(socketCloses, 1);
    EXPECT_TRUE(test::waitUntil([&] { return storedToken() == QStringLiteral("token-bob"); }, 2000));
    EXPECT_EQ(events.lines().mid(2), (QStringList{"loginSuccess", "routerGo=/dashboard"}));
}

TEST_F(AuthStoreTest, StoredLoggedInFlagIsReadAtCreation) {
    runTask(helper.saveIsLoggedIn(true));
    createStore();
    EXPECT_TRUE(test::waitUntil([&] { return store->isLoggedIn; }, 2000));
}

TEST_F(AuthStoreTest, DescriptionListsObservablesThenComputedValues) {
    const QString text = store->description();
    EXPECT_TRUE(text.startsWith(QStringLiteral("authSuccess: false,\nchecked: false,\nphone: ,")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("homePage: /dashboard,\nisLoading: false\n    ")));
}

}  // namespace
}  // namespace qd::framework
