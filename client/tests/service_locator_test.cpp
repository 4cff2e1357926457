#include "client/app/service_locator.h"
#include "client/app/after_first_frame.h"
#include "client/app/api_key_setup.h"
#include "client/app/global.h"
#include "client/data/item_api.h"
#include "client/data/project_api.h"
#include "client/data/project_repository.h"
#include "client/data/research_api.h"
#include "client/data/research_repository.h"
#include "client/stores/dialog_store.h"
#include "client/stores/project_store.h"
#include "client/stores/research_store.h"
#include "client/stores/solution_stores.h"
#include "client/stores/scoring_store.h"
#include "client/stores/session_store.h"
#include "client/tests/client_test_support.h"
#include "framework/config/config.h"
#include "framework/config/endpoints.h"
#include "framework/core/application.h"
#include "framework/core/locator.h"
#include "framework/data/api/app_api.h"
#include "framework/data/api/auth_api.h"
#include "framework/data/api/auth_repository.h"
#include "framework/data/api/wss_repository.h"
#include "framework/data/local/embedding_provider.h"
#include "framework/data/local/local_biosignal_provider.h"
#include "framework/data/network/chat_net.h"
#include "framework/data/network/dio_client.h"
#include "framework/data/network/gate_net.h"
#include "framework/data/network/http_client.h"
#include "framework/data/network/network_module.h"
#include "framework/data/network/socket_client.h"
#include "framework/data/network/train_net.h"
#include "framework/data/preferences/clinical_settings_helper.h"
#include "framework/data/preferences/preferences.h"
#include "framework/data/preferences/shared_preference_helper.h"
#include "framework/stores/app_store.h"
#include "framework/stores/auth_store.h"
#include "framework/stores/error_store.h"
#include "framework/stores/language_store.h"
#include "framework/stores/theme_store.h"
#include "tessary/core/registry/resource_registry.h"
#include "tessary/stores/resource_observability_store.h"
#include "tessary/stores/resource_registry_store.h"
#include "models/api/device_api.h"
#include "models/api/device_repository.h"
#include "models/api/download_api.h"
#include "models/api/export_api.h"
#include "models/api/item_config_api.h"
#include "models/api/library_api.h"
#include "models/api/mirror_api.h"
#include "models/api/profile_api.h"
#include "models/api/subject_api.h"
#include "models/api/task_api.h"
#include "models/api/user_api.h"
#include "models/stores/assistant_store.h"
#include "models/stores/device_store.h"
#include "models/stores/hospital_store.h"
#include "models/stores/item_store.h"
#include "models/stores/user_store.h"
#include "tessary/core/permission/permission_checker.h"
#include "tessary/stores/permission_store.h"
#include "tessary/stores/task_store.h"
#include "tessary/stores/workspace_store.h"
#include "tessary/core/session/models/session.h"
#include "tessary/core/workspace/workspace_manager.h"
#include "tessary/data/storage/database_helper.h"
#include "testing/account_replies.h"
#include "testing/fake_clock.h"
#include "testing/fakes/fake_preferences.h"
#include "testing/rest_gateway.h"
#include "testing/run_task.h"
#include "testing/websocket_peer.h"
#include "widgets/api/ema_api.h"
#include "widgets/api/hospital_api.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace qd::client {
namespace {

using framework::Application;
using framework::AuthStore;
using framework::Config;
using framework::Json;
using framework::Locator;
using test::RestReply;
using test::runTask;
using test::StandInAccount;
using test::waitUntil;

// A provider layer that only records which keys reach it.
class RecordingKeyTarget : public ProviderKeyTarget {
public:
    QCoro::Task<std::optional<QString>> storedKey(QString) override { co_return std::nullopt; }
    QCoro::Task<> saveApiKey(QString providerId, QString, bool) override {
        saved << providerId;
        co_return;
    }
    QCoro::Task<> refreshFromProviderConfigJson(QString) override { co_return; }
    QStringList saved;
};

class ServiceWiring : public ::testing::Test {
protected:
    ~ServiceWiring() override {
        // The wiring leaves start-up work (the merchant request) for after the first frame; it
        // belongs to this test's services, like a run's work to its run.
        AfterFirstFrame::cancelRunWork();
        Locator::instance().reset();
        ServiceLocator::resetAccountState();
        framework::Preferences::setEnvironmentSource({});
    }

    test::ConfigSnapshot config;
    test::TempHome home;
    test::FakePlatform platform;
    test::FakeClock clock;
};

TEST_F(ServiceWiring, RegistersEveryServiceWithTheConfigurationOfBeforeTheStartUp) {
    runTask(ServiceLocator::bootstrap(platform.registry, clock));
    auto& locator = Locator::instance();

    EXPECT_TRUE(locator.isReady<framework::AppStore>());
    EXPECT_TRUE(locator.isReady<plat::Preferences>());
    EXPECT_TRUE(runTask(locator.getAsync<framework::ClinicalSettingsHelper>()) != nullptr);
    EXPECT_TRUE(locator.isReady<framework::EmbeddingProvider>());
    EXPECT_TRUE(locator.isReady<framework::LocalBiosignalProvider>());
    EXPECT_TRUE(locator.isReady<framework::SharedPreferenceHelper>());
    EXPECT_TRUE(locator.isReady<framework::HttpClient>());
    EXPECT_TRUE(locator.isReady<framework::DioClient>());
    EXPECT_TRUE(locator.isReady<framework::SocketClient>());
    EXPECT_TRUE(locator.isReady<framework::GateNet>());
    EXPECT_TRUE(locator.isReady<framework::ChatNet>());
    EXPECT_TRUE(locator.isReady<framework::TrainNet>());
    EXPECT_TRUE(locator.isReady<framework::AuthApi>());
    EXPECT_TRUE(locator.isReady<framework::AppApi>());
    EXPECT_TRUE(locator.isReady<framework::AuthRepository>());
    EXPECT_TRUE(locator.isReady<framework::WssRepository>());
    EXPECT_TRUE(locator.isReady<models::UserApi>());
    EXPECT_TRUE(locator.isReady<models::DeviceApi>());
    EXPECT_TRUE(locator.isReady<models::DeviceRepository>());
    EXPECT_TRUE(locator.isReady<models::ExportApi>());
    EXPECT_TRUE(locator.isReady<models::DownloadApi>());
    EXPECT_TRUE(locator.isReady<models::ItemConfigApi>());
    EXPECT_TRUE(locator.isReady<models::LibraryApi>());
    EXPECT_TRUE(locator.isReady<models::MirrorApi>());
    EXPECT_TRUE(locator.isReady<models::SubjectApi>());
    EXPECT_TRUE(locator.isReady<models::TaskApi>());
    EXPECT_TRUE(locator.isReady<models::ProfileApi>());
    EXPECT_TRUE(locator.isReady<widgets::HospitalApi>());
    EXPECT_TRUE(locator.isReady<widgets::EmaApi>());
    EXPECT_TRUE(locator.isReady<models::UserRepository>());
    EXPECT_TRUE(locator.isReady<models::ClinicalRepository>());
    EXPECT_TRUE(locator.isReady<framework::LanguageStore>());
    EXPECT_TRUE(locator.isReady<framework::ThemeStore>());
    EXPECT_TRUE(locator.isReady<AuthStore>());
    EXPECT_TRUE(locator.isReady<tessary::PermissionChecker>());
    EXPECT_TRUE(locator.get<tessary::PermissionStore>()->globalPermission().get().has_value());
    EXPECT_TRUE(locator.isReady<tessary::WorkspaceStore>());
    EXPECT_TRUE(locator.isReady<tessary::WorkspaceWrapperStore>());
    EXPECT_TRUE(locator.isReady<tessary::TaskStore>());
    EXPECT_TRUE(locator.isReady<tessary::ClientStore>());
    EXPECT_TRUE(locator.isReady<ItemApi>());
    EXPECT_TRUE(locator.isReady<ProjectApi>());
    EXPECT_TRUE(locator.isReady<ResearchApi>());
    EXPECT_TRUE(locator.isReady<NormAdminStore>());
    EXPECT_EQ(locator.get<ProjectRepository>()->api(), locator.get<ProjectApi>());
    EXPECT_EQ(locator.get<ResearchRepository>()->api(), locator.get<ResearchApi>());
    EXPECT_TRUE(locator.isReady<ProjectStore>());
    EXPECT_TRUE(locator.isReady<ResearchStore>());
    EXPECT_TRUE(locator.isReady<WorkStore>());
    EXPECT_NE(locator.get<framework::ErrorStore>(), locator.get<framework::ErrorStore>());

    const auto http = locator.get<framework::HttpClient>();
    EXPECT_EQ(http->baseUrl(), framework::Endpoints::baseUrl);
    EXPECT_FALSE(http->tokenRefresher().expired())
        << "expired tokens are refreshed through the account store";
    EXPECT_EQ(locator.get<AuthStore>()->productLine().get(), 0);
    EXPECT_EQ(framework::Preferences::key(QStringLiteral("x")), "dev_x")
        << "keys built during the wiring belong to the development family";
}

TEST_F(ServiceWiring, TheMerchantRequestGoesOutWithApplicationId1AndIsNotWaitedFor) {
    test::RestGateway gateway;
    framework::Endpoints::baseUrl = gateway.baseUrl();
    const Json options = Json::array({Json{{"text", "aliyun"}, {"value", "sk-merchant"}}});
    gateway.on(
        QStringLiteral("/item/queryAllMerchantConfig"),
        RestReply::envelope(200, Json{{"providers",
                                       {{"text", "providers"},
                                        {"nodeId", 1},
                                        {"nodeType", 3},
                                        {"config", ""},
                                        {"options", options}}},
                                      {"inpatientDept", Json::array()},
                                      {"outpatientDept", Json::array()}})
            .delayed(300));
    const auto keys = std::make_shared<RecordingKeyTarget>();
    Locator::instance().registerSingleton<ProviderKeyTarget>(keys);

    runTask(ServiceLocator::bootstrap(platform.registry, clock), 200);
    EXPECT_TRUE(keys->saved.isEmpty()) << "no built-in keys are configured here";

    ASSERT_TRUE(waitUntil([&] { return keys->saved.contains(QStringLiteral("aliyun")); }, 5000));
    EXPECT_EQ(gateway.requests(QStringLiteral("/item/queryAllMerchantConfig")).first().json(),
              (Json{{"appId", 1}}));
}

TEST_F(ServiceWiring, TheMerchantConfigurationFillsTheItemStoreOnArrival) {
    test::RestGateway gateway;
    framework::Endpoints::baseUrl = gateway.baseUrl();
    const Json packages = Json::array({{{"text", "Kivo"}, {"nodeId", 1}, {"nodeType", 60}, {"language", 2}, {"img", ""}, {"description", ""}}});
    const Json maps = Json::array({{{"text", "m"}, {"nodeId", 2}, {"nodeType", 61}, {"key", "k"}, {"packageUrl", "u"}, {"version", 3}}});
    gateway.on(QStringLiteral("/item/queryAllMerchantConfig"),
               RestReply::envelope(200, Json{{"packages", packages},
                                             {"maps", maps},
                                             {"inpatientDept", Json::array()},
                                             {"outpatientDept", Json::array()}})
                   .delayed(300));
    Locator::instance().registerSingleton<ProviderKeyTarget>(std::make_shared<RecordingKeyTarget>());

    runTask(ServiceLocator::bootstrap(platform.registry, clock), 200);
    const auto items = Locator::instance().get<models::ItemStore>();
    EXPECT_TRUE(items->kivoPackages().get().isEmpty()) << "the wiring does not wait for the reply";
    ASSERT_TRUE(waitUntil([&] { return !items->maps().get().isEmpty(); }, 5000));
    EXPECT_EQ(items->kivoPackages().get().first().language, 2);
    EXPECT_EQ(items->maps().get().first().key, "k");
}

TEST_F(ServiceWiring, TheAccountTeardownClearsTheAccountDataOfTheStores) {
    using research::ResearchGroup;
    runTask(ServiceLocator::bootstrap(platform.registry, clock));
    auto& locator = Locator::instance();
    const auto user = locator.get<models::UserStore>();
    const auto hospital = locator.get<models::HospitalStore>();
    const auto scoring = locator.get<ScoringStore>();
    const auto dialog = locator.get<DialogStore>();
    const auto device = locator.get<models::DeviceStore>();
    const auto items = locator.get<models::ItemStore>();
    EXPECT_TRUE(locator.isReady<models::AssistantStore>());

    framework::UserProject project;
    project.id = 9;
    user->setUserProject(project);
    models::OraPatientProfile profile;
    profile.patientName = QStringLiteral("Previous patient");
    hospital->setOraPatientProfile(profile);
    hospital->setVisitNo(QStringLiteral("MZ-1"));
    models::AdsPatientDetail detail;
    detail.info.empi = QStringLiteral("E-1");
    framework::PatientRecordSelected selected;
    selected.empi = QStringLiteral("E-1");
    scoring->setAdsPatientDetail(detail);
    scoring->setRecordSelected(selected);
    dialog->setAdsPatientDetail(detail);
    dialog->setRecordSelected(selected);
    device->setBatteryLevel(80);
    const auto projects = locator.get<ProjectStore>();
    const auto research = locator.get<ResearchStore>();
    projects->setSelectedGroup(ResearchGroup{});
    models::UserSubject subject;
    subject.id = 4;
    research->setUserSubject(subject);
    framework::NavCategory category;
    category.nodeType = 5;
    items->setNavCategories({category});

    runTask(ServiceLocator::postLogin(QStringLiteral("42")));
    runTask(ServiceLocator::teardownAccount());

    EXPECT_FALSE(user->userProject().get());
    EXPECT_FALSE(hospital->oraPatientProfile().get());
    EXPECT_FALSE(hospital->visitNo().get());
    EXPECT_FALSE(scoring->adsPatientInfo().get());
    EXPECT_FALSE(scoring->recordSelected().get());
    EXPECT_FALSE(dialog->adsPatientDetail().get());
    EXPECT_FALSE(dialog->recordSelected().get());
    EXPECT_FALSE(projects->selectedGroup().get()) << "the previous account's selection goes";
    EXPECT_FALSE(research->userSubject().get()) << "the previous account's open subject goes";
    EXPECT_EQ(device->batteryLevel().get(), 80) << "the device and the merchant's items stay";
    EXPECT_TRUE(items->hasNavCategories());
}

TEST_F(ServiceWiring, TheSessionStoreLivesFromSignInToSignOutAndSendsWhatIsPending) {
    test::RestGateway gateway;
    framework::Endpoints::baseUrl = gateway.baseUrl();
    gateway.on(QStringLiteral("/user/saveUserSession"), RestReply::envelope(200, Json::object()));
    // The start-up's merchant request is answered and done with before the test ends.
    const Json maps = Json::array({{{"text", "m"}, {"nodeId", 2}, {"nodeType", 61}, {"key", "k"}, {"packageUrl", "u"}, {"version", 3}}});
    gateway.on(QStringLiteral("/item/queryAllMerchantConfig"),
               RestReply::envelope(200, Json{{"packages", Json::array()},
                                             {"maps", maps},
                                             {"inpatientDept", Json::array()},
                                             {"outpatientDept", Json::array()}}));
    Locator::instance().registerSingleton<ProviderKeyTarget>(std::make_shared<RecordingKeyTarget>());
    runTask(ServiceLocator::bootstrap(platform.registry, clock));
    auto& locator = Locator::instance();
    const auto items = locator.get<models::ItemStore>();
    ASSERT_TRUE(waitUntil([&] { return !items->maps().get().isEmpty(); }, 5000));
    EXPECT_FALSE(locator.isRegistered<SessionStore>());
    runTask(ServiceLocator::postLogin(QStringLiteral("42")));
    ASSERT_TRUE(locator.isReady<SessionStore>());
    const std::weak_ptr<SessionStore> store = locator.get<SessionStore>();

    auto session = std::make_shared<tessary::Session>(tessary::Session::create(QStringLiteral("t"), clock));
    session->sandboxConfig = Json{{"kivoId", "12"}};
    session->addMessage({.id = "m1", .role = "user", .content = "q"}, clock);
    session->addMessage({.id = "m2", .role = "assistant", .content = "a"}, clock);
    store.lock()->scheduleUpsert(-1, 1001, 7, session);
    runTask(ServiceLocator::teardownAccount());
    EXPECT_EQ(gateway.requestCount(QStringLiteral("/user/saveUserSession")), 1) << "sent at logout, not dropped";
    EXPECT_FALSE(locator.isRegistered<SessionStore>());
    EXPECT_TRUE(store.expired());
}

TEST(AccountSetUp, TeardownWithoutACompletedSetUpChangesNothing) {
    test::TempHome home;
    ServiceLocator::resetAccountState();
    runTask(ServiceLocator::teardownAccount());
    EXPECT_FALSE(ServiceLocator::isAccountReady());
    runTask(ServiceLocator::postLogin(QStringLiteral("42")));
    EXPECT_TRUE(ServiceLocator::isAccountReady());
    EXPECT_EQ(ServiceLocator::accountId(), "42");
    runTask(ServiceLocator::teardownAccount());
    EXPECT_FALSE(ServiceLocator::isAccountReady());
    EXPECT_EQ(ServiceLocator::accountId(), "");
}

TEST(AccountSetUp, SignInBuildsTheAgentAccountAndSignOutLetsItGo) {
    test::TempHome home;
    ServiceLocator::resetAccountState();
    runTask(ServiceLocator::postLogin(QStringLiteral("42")));
    const QString account = home.homePath() + QStringLiteral("/.tessary/external/accounts/42");
    EXPECT_TRUE(QFileInfo(account + QStringLiteral("/42_v3.db")).isFile());
    EXPECT_EQ(tessary::DatabaseHelper::instance().currentAccountPath(),
              account + QStringLiteral("/42_v3.db"));
    EXPECT_TRUE(
        tessary::WorkspaceManager::instance().getWorkspace(QStringLiteral("supervisor_42")).has_value());

    runTask(ServiceLocator::teardownAccount());
    EXPECT_EQ(tessary::DatabaseHelper::instance().currentAccountPath(), std::nullopt);
    EXPECT_EQ(tessary::WorkspaceManager::instance().currentAccountId(), std::nullopt);
    ServiceLocator::resetAccountState();
}

TEST(AccountSetUp, SignInPreloadsTheResourceRegistryAndSignOutEmptiesIt) {
    test::TempHome home;
    ServiceLocator::resetAccountState();
    const QString skill = home.homePath() + QStringLiteral("/.tessary/external/accounts/42/skills/notes/SKILL.md");
    QDir().mkpath(QFileInfo(skill).absolutePath());
    QFile file(skill);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("---\nname: notes\ndescription: Takes notes\n---\nBody");
    file.close();
    runTask(ServiceLocator::postLogin(QStringLiteral("42")));
    framework::Locator& locator = framework::Locator::instance();
    const auto registry = locator.get<tessary::ResourceRegistry>();
    const auto store = locator.get<tessary::ResourceRegistryStore>();
    EXPECT_TRUE(registry->isPreloaded());
    EXPECT_EQ(locator.get<tessary::ScenarioResourceSource>().get(), registry.get());
    ASSERT_EQ(store->skills().get().size(), 1);
    EXPECT_EQ(store->skills().get().first().name, "notes");
    EXPECT_TRUE(locator.isRegistered<tessary::ResourceObservabilityStore>());

    runTask(ServiceLocator::teardownAccount());
    EXPECT_FALSE(registry->isPreloaded());
    EXPECT_TRUE(registry->activeSkills().isEmpty());
    EXPECT_FALSE(store->isAttached());
    EXPECT_TRUE(store->skills().get().isEmpty());
    EXPECT_FALSE(locator.isRegistered<tessary::ResourceObservabilityStore>());
    EXPECT_EQ(locator.get<tessary::ResourceRegistry>().get(), registry.get()) << "the registry stays registered";
    ServiceLocator::resetAccountState();
}

TEST(AccountSetUp, ASecondAccountReplacesTheFirstEvenWithoutATeardown) {
    test::TempHome home;
    ServiceLocator::resetAccountState();
    runTask(ServiceLocator::postLogin(QStringLiteral("42")));
    runTask(ServiceLocator::postLogin(QStringLiteral("43")));
    EXPECT_EQ(ServiceLocator::accountId(), "43");
    ServiceLocator::resetAccountState();
}

// The application started in-process against the stand-in gateway and websocket peer, signing in
// as one account and then another.
class AccountSwitch : public ::testing::Test {
protected:
    AccountSwitch() {
        ada.userId = 42;
        ada.nickName = QStringLiteral("Ada");
        bob.userId = 43;
        bob.nickName = QStringLiteral("Bob");
        bob.phoneNumber = QStringLiteral("13900000000");
        gateway.on(QStringLiteral("/item/checkUpgrade"),
                   RestReply::envelope(500, std::nullopt, QStringLiteral("x")));
        gateway.on(QStringLiteral("/auth/queryMyPermission/*"),
                   RestReply::handler([this](const test::HttpRequest& r) {
                       const bool isBob = r.header("token") == "token-bob";
                       return RestReply::envelope(
                           200, isBob ? bob.permissions({"subject"}) : ada.permissions({"project"}));
                   }));
        app = std::make_unique<test::RunningApp>();
        auth = Locator::instance().get<AuthStore>();
        // Skip the edition chooser.
        Locator::instance().get<framework::LanguageStore>()->initSelectedLanguage = true;
    }

    void signIn(const StandInAccount& who, const QString& token) {
        gateway.on(QStringLiteral("/auth/loginByPwd"), RestReply::envelope(200, who.loginReply(token)));
        runTask(auth->loginByPwd(who.phoneNumber.value_or(QString()), QStringLiteral("pw")));
        ASSERT_TRUE(
            waitUntil([&] { return ServiceLocator::accountId() == QString::number(who.userId); }, 5000));
    }

    StandInAccount ada;
    StandInAccount bob;
    test::RestGateway gateway;
    test::WebSocketPeer peer;
    test::BackendAt backend{gateway.port(), peer.port()};
    std::unique_ptr<test::RunningApp> app;
    std::shared_ptr<AuthStore> auth;
};

TEST_F(AccountSwitch, AfterTokenExpiryTheNextAccountSeesNothingOfTheFirst) {
    ASSERT_TRUE(app->started);
    signIn(ada, QStringLiteral("token-ada"));
    EXPECT_EQ(app->navigator->location(), "/dashboard");
    EXPECT_TRUE(peer.waitForConnectionCount(1)) << "the websocket connects after the login";
    runTask(auth->queryMyPermission());
    EXPECT_EQ(auth->homePage(), "/project");
    const auto hospital = Locator::instance().get<models::HospitalStore>();
    models::OraPatientProfile patient;
    patient.patientName = QStringLiteral("Ada's patient");
    hospital->setOraPatientProfile(patient);

    Application::emitEvent(QStringLiteral("tokenExpired"));
    ASSERT_TRUE(waitUntil([&] { return app->navigator->location() == "/login"; }, 5000));
    EXPECT_FALSE(ServiceLocator::isAccountReady());
    EXPECT_EQ(auth->userId().get(), -1);
    EXPECT_FALSE(auth->userPermissions().get().has_value());
    EXPECT_TRUE(app->dialogs->toasts.contains(QStringLiteral("登录已过期，请重新登录")));

    signIn(bob, QStringLiteral("token-bob"));
    EXPECT_FALSE(hospital->oraPatientProfile().get()) << "Bob does not see Ada's patient";
    const framework::UserPermissions permissions = runTask(auth->queryMyPermission());
    EXPECT_EQ(permissions.pages, QList<QString>{QStringLiteral("subject")});
    EXPECT_EQ(auth->homePage(), "/subject");
    EXPECT_EQ(auth->nickName(), "Bob");
    EXPECT_FALSE(auth->hasPermission(QStringLiteral("p-42")));
    EXPECT_EQ(gateway.requestCount(QStringLiteral("/auth/queryMyPermission/") +
                                   QString::number(Config::languageType)),
              2);
}

TEST_F(AccountSwitch, TheUsersOwnLogoutTakesTheAccountDown) {
    ASSERT_TRUE(app->started);
    signIn(ada, QStringLiteral("token-ada"));
    runTask(auth->queryMyPermission());

    auth->logout();
    EXPECT_FALSE(ServiceLocator::isAccountReady());
    EXPECT_FALSE(auth->userPermissions().get().has_value());
    ASSERT_TRUE(waitUntil([&] { return peer.connectionCount() == 0; }, 5000))
        << "logout closes the websocket";

    signIn(bob, QStringLiteral("token-bob"));
    EXPECT_EQ(runTask(auth->queryMyPermission()).pages, QList<QString>{QStringLiteral("subject")});
}

TEST_F(AccountSwitch, AnAccountHeldForReviewIsNotSetUp) {
    ASSERT_TRUE(app->started);
    gateway.on(QStringLiteral("/auth/loginByPwd"), RestReply::envelope(200, ada.loginReply("t", 5)));
    runTask(auth->loginByPwd(QStringLiteral("13800000000"), QStringLiteral("pw")));
    EXPECT_EQ(app->navigator->location(), "/login/review/5");
    EXPECT_TRUE(app->dialogs->toasts.contains(QStringLiteral("待审核")));
    EXPECT_FALSE(ServiceLocator::isAccountReady());
}

}  // namespace
}  // namespace qd::client
