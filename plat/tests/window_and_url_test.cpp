#include "plat/qt/desktop_file_dialogs.h"
#include "plat/qt/widget_window_manager.h"
#include "plat/services/url_launcher.h"

#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using namespace qd::plat;

TEST(UrlLauncher, HandsOnlyKnownSchemesToTheDesktop) {
    const struct {
        const char* url;
        bool launchable;
    } cases[] = {
        {"https://example.org/upgrade.dmg", true},
        {"http://example.org", true},
        {"HTTPS://EXAMPLE.ORG", true},
        {"mailto:a@example.org", true},
        {"file:///tmp/report.pdf", true},
        {"javascript:alert(1)", false},
        {"smb://host/share", false},
        {"", false},
        {"relative/path", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UrlLauncher::isLaunchableScheme(QUrl(QString::fromUtf8(c.url))), c.launchable) << c.url;
    }
}

TEST(WidgetWindowManager, AppliesSizeAndMinimum) {
    WidgetWindowManager manager;
    QWidget window;
    manager.attach(&window);
    manager.applyOptions(WindowOptions{});
    manager.show();
    EXPECT_EQ(window.size(), QSize(1280, 800));
    EXPECT_EQ(window.minimumSize(), QSize(1280, 800));

    window.resize(800, 600);
    EXPECT_EQ(window.size(), QSize(1280, 800));
}

TEST(WidgetWindowManager, InterceptsCloseUntilDestroyed) {
    WidgetWindowManager manager;
    QWidget window;
    manager.attach(&window);
    manager.show();
    manager.setPreventClose(true);
    QSignalSpy requested(&manager, &WindowManager::closeRequested);

    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(requested.count(), 1);

    manager.destroy();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(requested.count(), 1);
}

TEST(DesktopFileDialogs, BuildsNameFilters) {
    EXPECT_EQ(DesktopFileDialogs::nameFilter({}), "");
    EXPECT_EQ(DesktopFileDialogs::nameFilter({{"Images", {"png", "jpg"}}, {"PDF", {"pdf"}}}),
              "Images (*.png *.jpg);;PDF (*.pdf)");
    EXPECT_EQ(DesktopFileDialogs::nameFilter({{"", {}}}), "Files (*)");
}

}  // namespace
