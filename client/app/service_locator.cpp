#include "client/app/service_locator.h"

#include "client/praxis/research_praxis_service.h"

#include "client/app/agent_store_wiring.h"
#include "client/app/context_wiring.h"
#include "client/app/api_key_setup.h"
#include "client/app/data_layer_wiring.h"
#include "client/app/provider_wiring.h"
#include "client/app/resource_registry_wiring.h"
#include "client/app/workbench_apis.h"
#include "client/stores/dialog_store.h"
#include "client/stores/scoring_store.h"
#include "client/stores/session_store.h"
#include "client/logging.h"
#include "framework/config/config.h"
#include "framework/config/deployment_settings.h"
#include "framework/core/locator.h"
#include "framework/core/uncaught_error.h"
#include "framework/data/api/app_api.h"
#include "framework/data/api/app_repository.h"
#include "framework/data/api/auth_api.h"
#include "framework/data/api/auth_repository.h"
#include "framework/data/api/auth_token_refresher.h"
#include "framework/data/api/chat_api.h"
#include "framework/data/api/embedding_api.h"
#include "framework/data/api/embedding_repository.h"
#include "framework/data/api/wss_repository.h"
#include "framework/data/local/embedding_provider.h"
#include "framework/data/local/local_audio_provider.h"
#include "framework/data/local/local_biosignal_provider.h"
#include "framework/data/local/local_chat_history_provider.h"
#include "framework/data/local/local_check_history_provider.h"
#include "framework/data/local/local_res_provider.h"
#include "framework/data/network/chat_net.h"
#include "framework/data/network/dio_client.h"
#include "framework/data/network/gate_net.h"
#include "framework/data/network/http_client.h"
#include "framework/data/network/network_module.h"
#include "framework/data/network/rest_client.h"
#include "framework/data/network/socket_client.h"
#include "framework/data/network/train_net.h"
#include "framework/data/preferences/chat_preference_helper.h"
#include "framework/data/preferences/clinical_settings_helper.h"
#include "framework/data/preferences/helper_account_preferences.h"
#include "framework/data/preferences/preferences.h"
#include "framework/data/preferences/shared_preference_helper.h"
#include "framework/models/user_data/user_data_factory.h"
#include "framework/stores/app_store.h"
#include "framework/stores/auth_store.h"
#include "framework/stores/error_store.h"
#include "framework/stores/helper_backed_preferences.h"
#include "framework/stores/language_store.h"
#include "framework/stores/theme_store.h"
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
#include "models/research/convert_to_user_data.h"
#include "models/api/session_api.h"
#include "models/stores/assistant_store.h"
#include "models/stores/device_store.h"
#include "models/stores/hospital_store.h"
#include "models/stores/item_store.h"
#include "models/stores/user_store.h"
#include "plat/plugin_registry.h"
#include "plat/services/preferences.h"
#include "plat/services/secure_store.h"
#include "tessary/core/sandbox/account_bootstrap.h"
#include "tessary/core/session/session_storage.h"
#include "widgets/api/ema_api.h"
#include "widgets/api/hospital_api.h"

namespace qd::client {

namespace {

using namespace qd::framework;

struct AccountState {
    bool accountReady = false;
    QString accountId;
    Clock* clock = nullptr;
};

AccountState& accountState() {
    static AccountState state;
    return state;
}

template <class T>
void add(std::shared_ptr<T> instance) {
    Locator::instance().registerSingleton<T>(std::move(instance));
}

template <class T>
std::shared_ptr<T> get() {
    return Locator::instance().get<T>();
}

QCoro::Task<std::shared_ptr<plat::Preferences>> platformPreferences(plat::PluginRegistry* platform) {
    co_return platform->find<plat::Preferences>();
}

QCoro::Task<std::shared_ptr<ClinicalSettingsHelper>> clinicalSettings() {
    co_await Locator::instance().getAsync<plat::Preferences>();
    co_return std::make_shared<ClinicalSettingsHelper>();
}

// Keys built during the wiring belong to the family of the configuration as it stands then.
void installPreferenceFamilySource() {
    Preferences::setEnvironmentSource([] {
        return EnvironmentFlags{Config::isDev, Config::isInternal, Config::isInternalDemo};
    });
}

AuthStoreHooks authStoreHooks(const std::shared_ptr<LanguageStore>& languageStore,
                              const std::shared_ptr<NetworkModule>& network) {
    AuthStoreHooks hooks;
    hooks.editionChosen = [language = std::weak_ptr(languageStore)] {
        const auto store = language.lock();
        return !store || store->initSelectedLanguage;
    };
    hooks.closeSocket = [socket = std::weak_ptr(network)] {
        if (const auto module = socket.lock(); module && module->isOpened()) {
            module->close();
        }
    };
    hooks.teardownAccount = [] {
        detachTask(ServiceLocator::teardownAccount(), QStringLiteral("the account teardown"));
    };
    return hooks;
}

// The backend clients of user tasks, devices, export, download, item configuration, the library
// and the hospital mirror, with the device repository over the device client; the hospital record
// and task distribution clients.
void registerUserDeviceItemClients(const std::shared_ptr<DioClient>& dio, Clock& clock) {
    add(std::make_shared<models::UserApi>(dio));
    const auto deviceApi = std::make_shared<models::DeviceApi>(dio);
    add(deviceApi);
    add(std::make_shared<models::ExportApi>(dio));
    add(std::make_shared<models::DownloadApi>(dio));
    add(std::make_shared<models::ItemConfigApi>(dio));
    add(std::make_shared<models::LibraryApi>(dio));
    add(std::make_shared<models::MirrorApi>(dio));
    add(std::make_shared<models::DeviceRepository>(deviceApi));
    add(std::make_shared<models::SubjectApi>(dio));
    add(std::make_shared<models::TaskApi>(dio));
    add(std::make_shared<models::ProfileApi>(dio));
    add(std::make_shared<widgets::HospitalApi>(dio, clock));
    add(std::make_shared<widgets::EmaApi>(dio));
    // Empty as yet: the user and assistant stores look them up once and keep nothing.
    add(std::make_shared<models::UserRepository>());
    add(std::make_shared<models::ClinicalRepository>());
}

ApiKeySetupContext apiKeyContext(plat::PluginRegistry& platform) {
    ApiKeySetupContext context;
    context.settings =
        ApiKeySettings::load(QProcessEnvironment::systemEnvironment(), DeploymentSettings::defaultFilePath());
    auto& locator = Locator::instance();
    if (locator.isRegistered<ProviderKeyTarget>()) {
        context.target = locator.get<ProviderKeyTarget>();
    }
    context.marks = platform.find<plat::SecureStore>().get();
    context.fetchMerchantConfig = [api = get<models::ItemConfigApi>()] {
        return fetchMerchantProviderConfig(api, Config::appId);
    };
    context.applyMerchantItems = [items = std::weak_ptr(get<models::ItemStore>())](const Json& packages,
                                                                                 const Json& maps) {
        if (const auto store = items.lock()) {
            store->applyMerchantItems(packages, maps);
        }
    };
    return context;
}

// The account data that process-wide stores hold: the chosen project, the hospital patient and
// visit, the scoring and dialogue benches' patient and record. The merchant-wide item and device
// stores stay.
void resetAccountStores(Locator& locator) {
    if (locator.isReady<models::UserStore>()) {
        locator.get<models::UserStore>()->resetAccountData();
    }
    if (locator.isReady<models::HospitalStore>()) {
        locator.get<models::HospitalStore>()->resetAccountData();
    }
    if (locator.isReady<ScoringStore>()) {
        locator.get<ScoringStore>()->resetAccountData();
    }
    if (locator.isReady<DialogStore>()) {
        locator.get<DialogStore>()->resetAccountData();
    }
}

// The account's server session list and upload, over its session client and the session database.
void registerSessionStore(Locator& locator, Clock* clock) {
    if (locator.isRegistered<SessionStore>() || !locator.isReady<models::SessionApi>()) {
        return;
    }
    add(std::make_shared<SessionStore>(get<models::SessionApi>(), tessary::SessionStorage::instance(),
                                       clock ? *clock : Clock::system(), Config::productLine));
}

// Uploads still pending are sent (not dropped) before the store goes.
QCoro::Task<> disposeSessionStore(Locator& locator) {
    if (!locator.isReady<SessionStore>()) {
        co_return;
    }
    const auto store = locator.get<SessionStore>();
    co_await store->flushPendingUploads();
    store->dispose();
    locator.unregister<SessionStore>();
}

}  // namespace

QCoro::Task<> setupLocator(plat::PluginRegistry& platform, Clock& clock) {
    auto& locator = Locator::instance();
    installPreferenceFamilySource();
    // Kinds of user data rows read inside mixed lists.
    models::registerUserDataKinds(UserDataFactory::shared());

    // Error and application stores.
    locator.registerFactory<ErrorStore>([&clock] { return std::make_shared<ErrorStore>(clock); });
    const auto appStore = std::make_shared<AppStore>(clock);
    add(appStore);

    // The platform preference store and the clinical settings, both asynchronous.
    locator.registerSingletonAsync<plat::Preferences>([&platform] { return platformPreferences(&platform); });
    locator.registerSingletonAsync<ClinicalSettingsHelper>(&clinicalSettings);

    // The local SQLite stores, created here and opened by the root view.
    add(std::make_shared<EmbeddingProvider>());
    add(std::make_shared<LocalAudioProvider>());
    add(std::make_shared<LocalResProvider>());
    add(std::make_shared<LocalChatHistoryProvider>());
    add(std::make_shared<LocalCheckHistoryProvider>());
    add(std::make_shared<LocalBiosignalProvider>());

    // Preference helpers, and the views of them that the clients and stores take.
    plat::SecureStore& secureStore = platform.service<plat::SecureStore>();
    const auto sharedPreferences = std::make_shared<SharedPreferenceHelper>(
        *co_await locator.getAsync<plat::Preferences>(), secureStore);
    co_await sharedPreferences->load();
    add(sharedPreferences);
    const auto accountPreferences = std::make_shared<HelperAccountPreferences>(*sharedPreferences);
    add(accountPreferences);
    const auto languagePreferences = std::make_shared<HelperLanguagePreferences>(*sharedPreferences);
    add(languagePreferences);
    const auto themePreferences = std::make_shared<HelperThemePreferences>(*sharedPreferences);
    add(themePreferences);
    add(std::make_shared<ChatPreferenceHelper>(*co_await locator.getAsync<plat::Preferences>()));

    // Network core: the HTTP client, the REST client, the websocket and its nets.
    const auto http = NetworkModule::provideDio(accountPreferences, appStore);
    add(http);
    const auto dio = std::make_shared<DioClient>(http);
    add(dio);
    add(std::make_shared<RestClient>());
    NetworkModuleOptions socketOptions;
    socketOptions.clock = &clock;
    socketOptions.logout = [] {
        if (Locator::instance().isReady<AuthStore>()) {
            get<AuthStore>()->logout();
        }
    };
    socketOptions.appendLogText = [store = std::weak_ptr(appStore)](const QString& line) {
        if (const auto app = store.lock()) {
            app->appendLog(line);
        }
    };
    const auto network = std::make_shared<NetworkModule>(std::move(socketOptions));
    add(network);
    const auto socket = std::make_shared<SocketClient>(*network);
    add(socket);
    const auto gateNet = std::make_shared<GateNet>(*socket, *accountPreferences, clock);
    add(gateNet);
    add(std::make_shared<ChatNet>(*socket, *accountPreferences, clock));
    add(std::make_shared<TrainNet>(*socket, *accountPreferences));

    // REST API clients.
    const AuthApiSettings authSettings = AuthApiSettings::load();
    const auto authApi = std::make_shared<AuthApi>(dio, authSettings);
    add(authApi);
    add(std::make_shared<AppApi>(dio));
    add(std::make_shared<ChatApi>(dio));
    const auto embeddingApi = std::make_shared<EmbeddingApi>(dio);
    add(embeddingApi);
    // The client data layer: item client, solution-side stores, scoring, research and project
    // clients.
    registerDataLayerClients(dio);

    // The workbench clients: harness, assistant workspaces, sessions, studio, tools, praxis.
    registerWorkbenchApis(dio);
    registerUserDeviceItemClients(dio, clock);

    // Repositories.
    const auto authRepository = std::make_shared<AuthRepository>(authApi, accountPreferences);
    add(authRepository);
    add(std::make_shared<AppRepository>(std::make_shared<HelperAppearancePreferences>(*sharedPreferences)));
    add(std::make_shared<EmbeddingRepository>(embeddingApi));
    add(std::make_shared<WssRepository>(gateNet));
    registerDataLayerRepositories();

    // Global stores. The account store refreshes the REST client's expired tokens. The model and
    // bench stores outlive a logout; the account teardown clears the account data they hold.
    const auto languageStore = std::make_shared<LanguageStore>(*languagePreferences);
    add(languageStore);
    add(std::make_shared<ThemeStore>(*themePreferences));
    const auto authStore = std::make_shared<AuthStore>(
        authRepository, clock, AuthStoreSettings::from(DeploymentSettings::load(), authSettings),
        authStoreHooks(languageStore, network));
    add(authStore);
    const auto tokenRefresher = std::make_shared<AuthTokenRefresher>(authStore);
    add(tokenRefresher);
    http->setTokenRefresher(tokenRefresher);
    add(std::make_shared<models::UserStore>());
    registerDataLayerStores(clock);
    add(std::make_shared<models::AssistantStore>());
    add(std::make_shared<models::DeviceStore>());
    add(std::make_shared<models::HospitalStore>());
    add(std::make_shared<models::ItemStore>());

    // Agent runtime: the provider store and manager (catalogue and stored keys loaded here, before
    // any key is saved).
    co_await registerProviderLayer(&platform);
    // The permission rules, the workspace tree and the task and client stores.
    registerAgentStores(locator);
    // Context compaction, the sub-agent executor and the agent service.
    registerContextServices(locator, clock);

    // The provider API keys.
    co_await setupTessaryAPIKeys(apiKeyContext(platform));
}

QCoro::Task<> ServiceLocator::bootstrap(plat::PluginRegistry& platform, Clock& clock) {
    accountState().clock = &clock;
    co_await setupLocator(platform, clock);
}

QCoro::Task<> ServiceLocator::postLogin(QString accountId) {
    if (accountState().accountReady) {
        // Left without a teardown (the user's own logout, an account switch): take it down now.
        co_await teardownAccount();
    }
    // The resource registry and its stores, once per process.
    registerResourceRegistry(Locator::instance());
    // The agent runtime moves onto the account: directory tree, database, task workspaces, the
    // registry's preload. A failure is logged there; the rest of the account still comes up.
    co_await tessary::initializeForAccount(accountId);
    connectNegotiator(Locator::instance());
    setUpRegistryLanguage(Locator::instance());
    registerSessionStore(Locator::instance(), accountState().clock);
    AccountState& state = accountState();
    state.accountId = accountId;
    state.accountReady = true;
    qCInfo(lcClient).noquote() << "ServiceLocator.postLogin() complete for account:" << accountId;
}

QCoro::Task<> ServiceLocator::teardownAccount() {
    if (!accountState().accountReady) {
        co_return;
    }
    // The praxis service of the account's research bench goes first.
    ResearchPraxisService::teardown(Locator::instance());
    resetAccountStores(Locator::instance());
    // The previous account's projects, groups, members and open subject go with it.
    resetDataLayerAccountStores();
    co_await disposeSessionStore(Locator::instance());
    // The agent runtime lets go of the account's database and workspaces.
    co_await tessary::cleanupForAccount();
    tearDownResourceRegistry(Locator::instance());
    AccountState& state = accountState();
    state.accountReady = false;
    state.accountId.clear();
    qCInfo(lcClient) << "ServiceLocator.teardownAccount() complete";
}

bool ServiceLocator::isAccountReady() {
    return accountState().accountReady;
}

QString ServiceLocator::accountId() {
    return accountState().accountId;
}

void ServiceLocator::resetAccountState() {
    auto& locator = Locator::instance();
    if (locator.isReady<SessionStore>()) {
        locator.get<SessionStore>()->dispose();
        locator.unregister<SessionStore>();
    }
    accountState() = {};
    tessary::resetAccountRuntime();
}

}  // namespace qd::client
