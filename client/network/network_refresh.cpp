#include "client/network/network_refresh.h"

#include "client/network/environment_addresses.h"
#include "client/network/merchant_table.h"
#include "client/network/network_environment.h"
#include "framework/config/config.h"
#include "framework/config/endpoints.h"
#include "framework/core/locator.h"
#include "framework/data/network/http_client.h"
#include "framework/data/network/network_module.h"
#include "framework/data/preferences/shared_preference_helper.h"
#include "framework/stores/language_store.h"
#include "framework/ui/widgets/icons/app_icons.h"

#include <memory>

namespace qd::client {

namespace {

using framework::Config;

constexpr quint32 kEditionColor = 0xFF438AFF;

NetworkRefreshContext& context() {
    static NetworkRefreshContext instance{framework::DeploymentSettings::load(), {}, {}};
    return instance;
}

// A free coroutine with its helper held by value: the refresh returns before the writes finish.
QCoro::Task<> storeNetworkFlags(std::shared_ptr<framework::SharedPreferenceHelper> helper, bool isInternal,
                                bool isInternalDemo) {
    co_await helper->saveIsInternal(isInternal);
    co_await helper->saveIsInternalDemo(isInternalDemo);
}

void applyIdentity(const QString& assistantName) {
    Config::versionCode = 51;
    Config::appCode = Config::kResearchDesktopAppCode;
    Config::appName = QStringLiteral("Quillondesk");
    Config::assistantName = assistantName;
}

}  // namespace

void setNetworkRefreshContext(NetworkRefreshContext newContext) {
    context() = std::move(newContext);
}

const NetworkRefreshContext& networkRefreshContext() {
    return context();
}

void refreshNetwork() {
    const NetworkRefreshContext& current = context();
    const framework::DeploymentSettings& settings = current.settings;
    const bool isInternal = Config::isInternal;
    const bool isInternalDemo = Config::isInternalDemo;

    auto& locator = framework::Locator::instance();
    if (locator.isReady<framework::SharedPreferenceHelper>()) {
        storeNetworkFlags(locator.get<framework::SharedPreferenceHelper>(), isInternal, isInternalDemo);
    }

    if (isInternal) {
        Config::showMerchants = false;
        Config::merchant = QStringLiteral("Quenby");
        applyIdentity(settings.assistantFullName);
        Config::userType = 100;
        Config::needReview = true;
        Config::needRegister = true;
        Config::enablePwdLogin = true;
        Config::isDev = false;
    } else {
        Config::showMerchants = true;
        // Decided on the merchant as it stands, before anything else changes.
        Config::needReview = Config::merchant != settings.testMerchant;
        applyIdentity(QStringLiteral("Pemmo"));
        Config::userType = 100;
        Config::needRegister = false;
        Config::enablePwdLogin = false;
        Config::isDev = false;
    }
    EnvironmentAddresses::forEnvironment(environmentOf(isInternal, isInternalDemo), settings).apply();

    // An open websocket keeps its address; the next connection reads Endpoints::socketUrl.
    if (locator.isReady<framework::HttpClient>()) {
        framework::NetworkModule::syncDioBaseUrl(*locator.get<framework::HttpClient>());
    }

    refreshLanguages();
    refreshMerchants();

    if (current.clearPathCache) {
        current.clearPathCache();
    }
    if (current.reloadProviders) {
        current.reloadProviders();
    }
}

void refreshMerchants() {
    MerchantTable::setMerchants(MerchantTable::build(Config::isInternal, context().settings));
}

void refreshLanguages() {
    auto& locator = framework::Locator::instance();
    if (!locator.isReady<framework::LanguageStore>()) {
        return;
    }
    const std::shared_ptr<framework::LanguageStore> store = locator.get<framework::LanguageStore>();
    store->languages = editions();
    store->fixedLanguage();
}

QList<framework::Language> editions() {
    const auto edition = [](const char16_t* code, const char16_t* name, const char16_t* description,
                            const char16_t* icon) {
        return framework::Language{
            QString::fromUtf16(code),
            QStringLiteral("zh"),
            QString::fromUtf16(name),
            framework::materialIconPath(QString::fromUtf16(icon)),
            QString::fromUtf16(description),
            kEditionColor};
    };
    return {
        edition(u"RES", u"中文-科研版", u"适用于科研人员进行专业数据采集与分析", u"science_outlined"),
        edition(u"SCA", u"中文-筛查版", u"适用于筛查人员进行健康状态监测", u"search"),
        edition(u"QIZ", u"中文-测验版", u"适用于测验人员进行专业知识测验", u"assignment_outlined"),
    };
}

}  // namespace qd::client
