#include "client/shell/sidebar.h"
#include "client/shell/sidebar_tile_view.h"
#include "client/shell/tab_screen.h"
#include "client/tests/fake_shell_account.h"
#include "client/tests/user_mode_services.h"

#include "framework/core/application.h"
#include "framework/stores/app_store.h"
#include "framework/ui/theme/research_theme.h"
#include "framework/ui/theme/theme_style_sheet.h"
#include "testing/event_wait.h"
#include "testing/font_coverage.h"
#include "testing/screenshots.h"

#include <QLabel>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace qd::client {
namespace {

using test::runTask;

void click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

QStringList keysOf(const Sidebar& sidebar) {
    QStringList keys;
    for (const auto& view : sidebar.tileViews()) {
        keys << view->tile().key;
    }
    return keys;
}

class ShellWidgets : public ::testing::Test {
protected:
    void SetUp() override {
        account.nick = "林医生";
        account.userType = "专家";
    }
    void TearDown() override {
        delete screen.data();
        framework::applyTheme(framework::ResearchTheme::lightTheme());
    }

    TabScreen* makeScreen() {
        TabScreen::Environment env;
        env.appStore = &store;
        env.account = &account;
        env.languages = services.languages.get();
        env.userMode = services.persistence.get();
        env.go = [this](const QString& location) { wentTo << location; };
        env.push = [this](const QString& location, const QVariant& extra) {
            pushed << location;
            pushedExtra = extra;
        };
        auto* page = new QLabel("页面内容");
        page->setObjectName("page");
        page->setAlignment(Qt::AlignCenter);
        screen = new TabScreen(page, env);
        screen->resize(1280, 800);
        return screen;
    }
    // Shows the screen and lets its first-frame work run.
    void showAndSettle() {
        screen->show();
        ASSERT_TRUE(test::waitUntil([&] { return checked; }, 5000));
    }
    void watchRestore() {
        QObject::connect(screen, &TabScreen::subjectModeChecked, [this](bool restored) {
            checked = true;
            this->restored = restored;
        });
    }

    UserModeServices services;
    framework::AppStore store{services.clock};
    FakeShellAccount account;
    QPointer<TabScreen> screen;
    QStringList wentTo;
    QStringList pushed;
    QVariant pushedExtra;
    bool checked = false;
    bool restored = false;
};

TEST_F(ShellWidgets, SidebarFillsItsTilesAfterTheFirstFrame) {
    makeScreen();
    watchRestore();
    Sidebar* sidebar = screen->sidebar();
    EXPECT_EQ(sidebar->width(), Sidebar::kWidth);
    EXPECT_TRUE(sidebar->tileViews().empty()) << "empty until the permissions arrive";
    showAndSettle();
    ASSERT_TRUE(test::waitUntil([&] { return account.queries == 1 && !sidebar->tileViews().empty(); }, 5000));
    EXPECT_EQ(keysOf(*sidebar),
              QStringList({"dashboard", "project", "subject", "solution", "data", "device"}));
    EXPECT_EQ(sidebar->header()->title(), "Quillon科研") << "the research table's word for researcher";
    EXPECT_EQ(sidebar->footer()->nickName(), "林医生");
    EXPECT_EQ(sidebar->footer()->userType(), "专家");
    EXPECT_EQ(screen->child()->geometry().left(), Sidebar::kWidth);
    EXPECT_FALSE(store.isSmallScreen().get());
}

TEST_F(ShellWidgets, TilesAndFooterNavigate) {
    makeScreen();
    watchRestore();
    showAndSettle();
    Sidebar* sidebar = screen->sidebar();
    ASSERT_TRUE(test::waitUntil([&] { return sidebar->tileViews().size() == 6; }, 5000));
    click(sidebar->tileViews().at(2));
    EXPECT_EQ(wentTo, QStringList({"/subject"}));
    EXPECT_TRUE(sidebar->tileViews().at(2)->isHighlighted());
    EXPECT_FALSE(sidebar->tileViews().at(0)->isHighlighted());
    click(sidebar->tileViews().at(2));
    EXPECT_EQ(wentTo.size(), 2) << "the highlighted tile navigates again";
    click(sidebar->footer());
    EXPECT_EQ(wentTo.last(), "/profile");
}

TEST_F(ShellWidgets, WithoutTheBarThePageFillsTheWindow) {
    makeScreen();
    watchRestore();
    showAndSettle();
    store.setShowNavBar(false);
    QCoreApplication::processEvents();
    EXPECT_FALSE(screen->sidebar()->isVisible());
    EXPECT_EQ(screen->child()->geometry(), screen->rect());
    store.setShowNavBar(true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(screen->sidebar()->isVisible());
}

TEST_F(ShellWidgets, RefreshLanguageRebuildsTheTilesOfTheNewEdition) {
    makeScreen();
    watchRestore();
    showAndSettle();
    ASSERT_TRUE(test::waitUntil([&] { return screen->sidebar()->tileViews().size() == 6; }, 5000));
    services.setEdition("QIZ");
    framework::Application::emitEvent("refreshLanguage");
    EXPECT_EQ(keysOf(*screen->sidebar()), QStringList({"dashboard", "project", "subject", "data"}));
    EXPECT_EQ(screen->sidebar()->tileViews().front()->tile().label, "看板");
}

TEST_F(ShellWidgets, AnEditionChangeWhileHiddenShowsWhenTheSidebarComesBack) {
    makeScreen();
    watchRestore();
    showAndSettle();
    ASSERT_TRUE(test::waitUntil([&] { return screen->sidebar()->tileViews().size() == 6; }, 5000));
    store.setShowNavBar(false);
    services.setEdition("QIZ");
    framework::Application::emitEvent("refreshLanguage");
    EXPECT_EQ(screen->sidebar()->tileViews().size(), 6u) << "a hidden sidebar does not rebuild";
    store.setShowNavBar(true);
    EXPECT_TRUE(test::waitUntil([&] { return screen->sidebar()->tileViews().size() == 4; }, 5000));
    EXPECT_EQ(screen->sidebar()->tileViews().front()->tile().label, "看板");
}

TEST_F(ShellWidgets, ASavedSubjectModeIsRestoredAfterTheFirstFrame) {
    runTask(services.persistence->activate(testSubject(12, "受试者")));
    makeScreen();
    watchRestore();
    showAndSettle();
    EXPECT_TRUE(restored);
    EXPECT_EQ(pushed, QStringList({"/subject/detail"}));
    EXPECT_EQ(pushedExtra.toMap().value("isSubjectMode"), true);
    QCoreApplication::processEvents();
    EXPECT_FALSE(screen->sidebar()->isVisible());
}

// Saves the shell with its sidebar in both themes for a person to look at.
TEST_F(ShellWidgets, ScreenshotsInBothThemes) {
    account.pages = {"permission", "nearby", "harness", "schedule", "scholar", "resource"};
    store.setTabIndex(3);
    for (const auto& [name, theme] : {std::pair{"light", framework::ResearchTheme::lightTheme()},
                                      std::pair{"dark", framework::ResearchTheme::darkTheme()}}) {
        framework::applyTheme(theme);
        checked = false;
        delete screen.data();
        makeScreen();
        watchRestore();
        showAndSettle();
        ASSERT_TRUE(test::waitUntil([&] { return screen->sidebar()->tileViews().size() == 12; }, 5000));
        QCoreApplication::processEvents();
        const QImage image = screen->grab().toImage();
        EXPECT_EQ(image.size(), QSize(1280, 800));
        test::saveScreenshot(*screen, QStringLiteral("shell_sidebar_%1").arg(name));
        EXPECT_EQ(test::textsWithoutGlyphs(screen), QStringList());
    }
}

}  // namespace
}  // namespace qd::client
