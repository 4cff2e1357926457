#include "client/app/service_locator.h"
#include "client/tests/client_test_support.h"
#include "framework/core/locator.h"
#include "framework/stores/auth_store.h"
#include "framework/stores/language_store.h"
#include "tessary/core/registry/resource_registry.h"
#include "tessary/services/harness_store.h"
#include "tessary/services/harness_sync_service.h"
#include "testing/closed_port.h"
#include "testing/rest_gateway.h"
#include "testing/run_task.h"
#include "testing/standin/standin_backend.h"

#include <QFile>

#include <gtest/gtest.h>

namespace qd::client {
namespace {

using framework::Locator;

// A sign-in against the stand-in sets up the harness services; the shipped catalogue declares no
// suite, and the backend sync installs the stand-in's sample skill and plug-in into the system
// folders of the account's merchant and edition, where the registry finds the skill.
TEST(HarnessLogin, SigningInInstallsTheStandInsSamplePackages) {
    test::StandInSettings settings;
    settings.passwordIterations = 1000;
    test::RestGateway gateway;
    test::StandInBackend backend(settings);
    backend.install(gateway);
    test::BackendAt backendAt{gateway.port(), test::closedLoopbackPort()};
    test::RunningApp app;
    ASSERT_TRUE(app.started);
    Locator& locator = Locator::instance();
    locator.get<framework::LanguageStore>()->initSelectedLanguage = true;
    const auto auth = locator.get<framework::AuthStore>();
    test::runTask(auth->loginByPwd(QStringLiteral("13800000001"), settings.samplePassword));
    ASSERT_TRUE(test::waitUntil([] { return ServiceLocator::isAccountReady(); }, 10000));

    ASSERT_TRUE(locator.isReady<tessary::HarnessSyncService>());
    const auto sync = locator.get<tessary::HarnessSyncService>();
    const int language = locator.get<framework::LanguageStore>()->languageType();
    const QString skill = sync->systemSkillsDir(language) + QStringLiteral("/followup-summary/SKILL.md");
    const QString plugin = sync->systemPluginsDir(language) + QStringLiteral("/scale-scoring/plugin.json");
    EXPECT_TRUE(test::waitUntil([&] { return QFile::exists(skill) && QFile::exists(plugin); }, 15000))
        << skill.toStdString();
    const auto store = locator.get<tessary::HarnessStore>();
    ASSERT_TRUE(test::waitUntil([&] { return !store->isSyncing().get(); }, 15000));
    const auto registry = locator.get<tessary::ResourceRegistry>();
    QStringList names;
    for (const tessary::SkillInfo& info : registry->activeSkills()) {
        names << info.name;
    }
    EXPECT_TRUE(names.contains(QStringLiteral("followup-summary"))) << names.join(u',').toStdString();

    test::runTask(ServiceLocator::teardownAccount());
    EXPECT_FALSE(locator.isRegistered<tessary::HarnessSyncService>());
    EXPECT_FALSE(locator.isRegistered<tessary::HarnessStore>());
}

}  // namespace
}  // namespace qd::client
