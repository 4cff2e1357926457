#include "client/routes/placeholder_page.h"
#include "client/shell/app_shell.h"
#include "client/tests/client_test_support.h"
#include "framework/core/locator.h"
#include "framework/router/router.h"
#include "framework/stores/auth_store.h"
#include "testing/closed_port.h"
#include "testing/fakes/fake_preferences.h"
#include "testing/fakes/fake_secure_store.h"
#include "testing/log_capture.h"
#include "testing/rest_gateway.h"
#include "testing/run_task.h"
#include "testing/standin/standin_backend.h"

#include <QTest>

#include <gtest/gtest.h>

namespace qd::client {
namespace {

QString screenOf(framework::Router& router) {
    const QWidget* current = router.currentPage();
    const auto* page = qobject_cast<const PlaceholderPage*>(current);
    return page ? page->args().screen : current ? current->objectName() : QString();
}

// What the platform kept of a run: the plain preferences always, the credential store only where
// a keyring keeps it past the process.
struct KeptPlatform {
    QHash<QString, QVariant> preferences;
    QHash<QString, QString> secrets;
};

class SessionRestart : public ::testing::TestWithParam<bool> {
protected:
    SessionRestart() {
        settings.passwordIterations = 1000;
        backend = std::make_unique<test::StandInBackend>(settings);
        backend->install(gateway);
    }

    // Signs in through the application's own store, as the login screen does, and ends the run.
    KeptPlatform firstRun() {
        test::RunningApp app;
        EXPECT_TRUE(app.started);
        const auto auth = framework::Locator::instance().get<framework::AuthStore>();
        test::runTask(auth->loginByPwd(QStringLiteral("13800000001"), settings.samplePassword));
        KeptPlatform kept;
        for (const QString& key : app.platform.preferences->keys()) {
            kept.preferences.insert(key, app.platform.preferences->value(key));
        }
        kept.secrets = app.platform.secureStore->entries();
        return kept;
    }

    test::StandInSettings settings;
    test::RestGateway gateway;
    std::unique_ptr<test::StandInBackend> backend;
    test::BackendAt backendAt{gateway.port(), test::closedLoopbackPort()};
};

// The second start finds the stored account and asks the stand-in to renew its session. Without a
// keyring the token lived in memory only, so the request carries none: the stand-in refuses it and
// the application lands on the login page. With a keyring the stored token renews the session.
TEST_P(SessionRestart, RenewsOnlyWithTheStoredToken) {
    const bool keyring = GetParam();
    KeptPlatform kept = firstRun();
    ASSERT_FALSE(kept.secrets.isEmpty()) << "the session token went to the credential store";
    if (!keyring) {
        kept.secrets.clear();
    }

    test::LogCapture log("quillondesk.standin");
    test::RunningApp app(nullptr, [&kept](test::FakePlatform& platform) {
        for (auto it = kept.preferences.cbegin(); it != kept.preferences.cend(); ++it) {
            platform.preferences->setValue(it.key(), it.value());
        }
        for (auto it = kept.secrets.cbegin(); it != kept.secrets.cend(); ++it) {
            test::runTask(platform.secureStore->write(it.key(), it.value()));
        }
    });
    ASSERT_TRUE(app.started);
    AppShell* shell = AppShell::install(app.window, framework::Clock::system());
    shell->start();
    framework::Router& router = shell->router();
    const QString expected = keyring ? QStringLiteral("Dashboard") : QStringLiteral("LoginScreen");
    ASSERT_TRUE(test::waitUntil([&] { return screenOf(router) == expected; }, 10000))
        << screenOf(router).toStdString();
    // Whatever else the start still sends settles without moving away.
    test::waitUntil([] { return framework::HttpTransfer::unfinished() == 0; }, 2000);
    QTest::qWait(200);
    EXPECT_EQ(screenOf(router), expected);
    EXPECT_EQ(log.text().contains(QStringLiteral("user 1001 - no token")), !keyring)
        << log.text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Keyring, SessionRestart, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Present" : "Absent"; });

}  // namespace
}  // namespace qd::client
