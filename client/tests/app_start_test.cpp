#include "client/app/app_main.h"
#include "client/app/main_window.h"
#include "plat/qt/widget_window_manager.h"
#include "testing/fakes/fake_platform.h"
#include "testing/temp_home.h"

#include <QImage>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(AppStart, OpensTheMainWindowWithItsWindowOptions) {
    qd::test::TempHome home;
    qd::test::FakePlatform platform;
    QPointer<qd::client::MainWindow> window = qd::client::appMain(platform.registry);

    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Quillondesk");
    EXPECT_EQ(window->size(), QSize(1280, 800));
    EXPECT_EQ(window->minimumSize(), QSize(1280, 800));
    EXPECT_EQ(platform.windowManager->window(), window.data());

    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull()) << "the window is deleted when it closes";
}

// Runs the real host program offscreen in a temporary home and takes its first frame.
TEST(HostProgram, ShowsA1280By800WindowAndEndsWhenItCloses) {
    qd::test::TempHome home;
    QTemporaryDir out;
    const QString shot = out.filePath("first-frame.png");

    QProcess host;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QUILLONDESK_SNAPSHOT", shot);
    host.setProcessEnvironment(env);
    host.start(QStringLiteral(QD_RUNNER_PATH), {});
    ASSERT_TRUE(host.waitForStarted(10000));
    // The probe closes the only window after the snapshot; the process must then end by itself.
    ASSERT_TRUE(host.waitForFinished(30000)) << "host did not exit after its last window closed";
    EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(host.exitCode(), 0);
    EXPECT_TRUE(host.readAllStandardOutput().contains("first-frame"));

    const QImage image(shot);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(1280, 800));
}

}  // namespace
