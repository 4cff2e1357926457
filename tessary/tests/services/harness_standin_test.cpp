#include "framework/data/api/auth_api.h"
#include "framework/data/api/auth_api_settings.h"
#include "models/api/harness_api.h"
#include "models/tests/workbench_api_fixture.h"
#include "tessary/services/harness_sync_service.h"
#include "testing/fake_clock.h"
#include "testing/fakes/fake_preferences.h"
#include "testing/standin/standin_backend.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

using test::runTask;

// The stand-in backend publishes a manifest whose sample skill and plug-in it serves itself; a
// sync against it installs both, and the next one finds them in place.
TEST(HarnessStandIn, ASyncInstallsTheSamplePackages) {
    class Backend : public models::test_support::WorkbenchApiTest {
    public:
        void TestBody() override {}
    } fixture;
    QTemporaryDir dir;
    test::FakeClock clock;
    test::StandInSettings settings;
    settings.clock = &clock;
    settings.passwordIterations = 1000;
    test::StandInBackend backend(settings, dir.filePath(QStringLiteral("stand-in.json")));
    backend.install(fixture.gateway);
    framework::AuthApiSettings authSettings;
    authSettings.refreshSignSalt = settings.refreshSignSalt;
    authSettings.clock = &clock;
    framework::AuthApi auth(fixture.dio, authSettings);
    fixture.tokens->token = std::nullopt;
    fixture.tokens->token =
        runTask(auth.loginByPwd(QStringLiteral("13800000001"), settings.samplePassword, 100, true, {}, {}))
            .token;

    QTemporaryDir system;
    HarnessSyncEnvironment environment;
    environment.merchant = [] { return QStringLiteral("m"); };
    environment.systemDir = [&system] { return system.path(); };
    environment.productLine = [] { return qint64(1); };
    environment.versionCode = [] { return 51; };
    const auto service =
        std::make_shared<HarnessSyncService>(std::make_shared<models::HarnessApi>(fixture.dio),
                                             std::make_shared<test::FakePreferences>(), nullptr, environment);
    const HarnessSyncSummary first = runTask(service->syncManifest(std::nullopt, false, 9));
    EXPECT_EQ(first.installed, 2);
    EXPECT_EQ(first.failed, 0);
    EXPECT_TRUE(QFile::exists(system.path() + QStringLiteral("/m/res/skills/followup-summary/SKILL.md")));
    EXPECT_TRUE(QFile::exists(system.path() + QStringLiteral("/m/res/plugins/scale-scoring/plugin.json")));
    const HarnessSyncSummary second = runTask(service->syncManifest(first.manifestVersion, false, 9));
    EXPECT_TRUE(second.notModified);
}

}  // namespace
}  // namespace qd::tessary
