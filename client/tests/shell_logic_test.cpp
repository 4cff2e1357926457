#include "client/shell/sidebar_tiles.h"
#include "client/shell/subject_mode_restore.h"
#include "client/shell/tab_controller.h"
#include "client/tests/fake_shell_account.h"
#include "client/user_mode/user_mode_persistence.h"

#include "client/tests/user_mode_services.h"
#include "framework/core/errors.h"
#include "framework/stores/app_store.h"

#include <gtest/gtest.h>

#include <memory>

namespace qd::client {
namespace {

using framework::SideBarTiles;
using test::runTask;

const SidebarLabels kResearchLabels{"首页", "项目", "被试", "计划", "数据",
                                    "分析", "评估", "设备", "权限", "附近"};

QStringList keysOf(const QList<SideBarTiles>& tiles) {
    QStringList keys;
    for (const SideBarTiles& tile : tiles) {
        keys << tile.key;
    }
    return keys;
}

struct TileListCase {
    const char* name;
    SidebarSelection selection;
    QStringList keys;
};

void PrintTo(const TileListCase& c, std::ostream* os) {
    *os << c.name;
}

class SidebarTileLists : public ::testing::TestWithParam<TileListCase> {};

TEST_P(SidebarTileLists, OfferTheEditionsTilesInOrder) {
    const TileListCase& c = GetParam();
    const QList<SideBarTiles> tiles = getSidebarTileList(kResearchLabels, c.selection);
    EXPECT_EQ(keysOf(tiles), c.keys);
}

INSTANTIATE_TEST_SUITE_P(
    EditionsNetworksMerchants, SidebarTileLists,
    ::testing::Values(TileListCase{"ResearchTestMerchant",
                                   {"RES", true, true},
                                   {"dashboard", "project", "subject", "schedule", "data", "device",
                                    "nearby"}},
                      TileListCase{"ResearchInternal",
                                   {"RES", false, true},
                                   {"dashboard", "project", "subject", "data", "scholar", "device",
                                    "permission", "nearby", "harness"}},
                      TileListCase{"ResearchExternal",
                                   {"RES", false, false},
                                   {"dashboard", "resource", "project", "subject", "solution", "schedule",
                                    "data", "scholar", "device", "permission", "nearby", "harness"}},
                      TileListCase{"Quiz",
                                   {"QIZ", true, false},
                                   {"dashboard", "project", "subject", "evaluator", "data", "permission"}},
                      TileListCase{"Screening",
                                   {"SCA", false, true},
                                   {"dashboard", "project", "subject", "evaluator", "data", "permission"}},
                      TileListCase{"LowerCaseCodeIsNotResearch",
                                   {"res", false, false},
                                   {"dashboard", "project", "subject", "evaluator", "data", "permission"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SidebarTiles, LabelsComeFromTheTableExceptThreeFixedOnes) {
    const QList<SideBarTiles> tiles = getSidebarTileList(kResearchLabels, {"RES", false, false});
    QStringList labels;
    for (const SideBarTiles& tile : tiles) {
        labels << tile.label;
    }
    EXPECT_EQ(labels, QStringList({"首页", "资源", "项目", "被试", "方案", "计划", "数据", "分析", "设备",
                                   "权限", "附近", "配套"}));
    EXPECT_EQ(tiles.first().icon, "insert_chart_outlined");
    EXPECT_EQ(tiles.last().icon, "attach_file_sharp");

    SidebarLabels quiz = kResearchLabels;
    quiz.home = "看板";
    EXPECT_EQ(getQizSidebarTileList(quiz).first().label, "看板");
}

class TabControllerTest : public ::testing::Test {
protected:
    TabControllerTest() {
        TabController::Environment env;
        env.appStore = &store;
        env.account = &account;
        env.labels = [] { return kResearchLabels; };
        env.selection = [this] { return selection; };
        env.go = [this](const QString& location) { wentTo << location; };
        controller = std::make_unique<TabController>(env);
    }

    test::FakeClock clock;
    framework::AppStore store{clock};
    FakeShellAccount account;
    SidebarSelection selection{"RES", false, false};
    QStringList wentTo;
    std::unique_ptr<TabController> controller;
};

TEST_F(TabControllerTest, AnAccountWithoutPagesKeepsTheAlwaysKeptTiles) {
    runTask(controller->loadPermissionsAndRefresh());
    EXPECT_EQ(account.queries, 1);
    EXPECT_EQ(keysOf(controller->tiles().get()),
              QStringList({"dashboard", "project", "subject", "solution", "data", "device"}));
    EXPECT_TRUE(wentTo.isEmpty()) << "the selected tile 0 is inside the list";

    account.pages = {"permission", "harness"};
    controller->refreshTiles();
    EXPECT_EQ(keysOf(controller->tiles().get()), QStringList({"dashboard", "project", "subject", "solution",
                                                              "data", "device", "permission", "harness"}));
}

TEST_F(TabControllerTest, ASelectionPastTheNewListOpensTheFirstTile) {
    selection = {"QIZ", false, false};
    store.setTabIndex(5);
    controller->refreshTiles();  // dashboard, project, subject, data
    ASSERT_EQ(controller->tiles().get().size(), 4);
    EXPECT_EQ(store.tabIndex().get(), 0);
    EXPECT_EQ(wentTo, QStringList({"/dashboard"}));
}

TEST_F(TabControllerTest, TappingATileNavigatesEvenWhenItIsSelected) {
    controller->refreshTiles();
    controller->onTabChanged(2);
    controller->onTabChanged(2);
    EXPECT_EQ(wentTo, QStringList({"/subject", "/subject"}));
    EXPECT_EQ(store.tabIndex().get(), 2);
    EXPECT_EQ(controller->highlightedIndex(), 2);

    controller->onTabChanged(9);
    controller->onTabChanged(-1);
    EXPECT_EQ(wentTo.size(), 2) << "no navigation outside the list";
    EXPECT_EQ(controller->highlightedIndex(), 0) << "clamped";
}

TEST_F(TabControllerTest, BuildCorrectsTheSelectedIndex) {
    EXPECT_TRUE(store.isSmallScreen().get());
    store.setTabIndex(-3);
    controller->correctSelection();
    EXPECT_EQ(store.tabIndex().get(), 0);
    EXPECT_FALSE(store.isSmallScreen().get());

    store.setTabIndex(7);
    controller->correctSelection();
    EXPECT_EQ(store.tabIndex().get(), 7) << "no tiles yet: nothing to compare with";
    store.setTabIndex(0);
    controller->refreshTiles();
    store.setTabIndex(7);
    controller->correctSelection();
    EXPECT_EQ(store.tabIndex().get(), 0);
    EXPECT_EQ(wentTo.size(), 0) << "the build corrects without navigating";
}

TEST_F(TabControllerTest, AFailedPermissionQueryLeavesTheTilesAsTheyWere) {
    account.failQuery = true;
    runTask(controller->loadPermissionsAndRefresh());
    EXPECT_TRUE(controller->tiles().get().isEmpty());
    EXPECT_TRUE(wentTo.isEmpty());
}

class SubjectModeRestoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        hooks.setCurrentSubject = [this](const models::UserSubject& s) { current = s; };
        hooks.loadAllGroups = [this]() -> QCoro::Task<> { return loadGroups(); };
    }
    QCoro::Task<> loadGroups() {
        ++groupLoads;
        if (failGroups) {
            throw framework::Error("groups failed");
        }
        co_return;
    }
    bool restore() {
        return runTask(restoreSubjectMode(&shell, persistence.get(), hooks, &store,
                                          [this](const QString& route, const QVariant& extra) {
                                              pushed << route;
                                              pushedExtra = extra;
                                          }));
    }

    UserModeServices services;
    std::unique_ptr<UserModePersistence>& persistence = services.persistence;
    framework::AppStore store{services.clock};
    QObject shell;
    SubjectModeHooks hooks;
    std::optional<models::UserSubject> current;
    int groupLoads = 0;
    bool failGroups = false;
    QStringList pushed;
    QVariant pushedExtra;
};

TEST_F(SubjectModeRestoreTest, NothingSavedLeavesTheShellAlone) {
    EXPECT_FALSE(restore());
    EXPECT_TRUE(pushed.isEmpty());
    EXPECT_TRUE(store.showNavBar().get());
}

TEST_F(SubjectModeRestoreTest, ASavedModeOpensItsEntryRouteWithoutTheSidebar) {
    VersionedUserModeContext context = persistence->makeContext(testSubject(8, "赵六"));
    context.entryRoute = "/subject/detail/2";
    runTask(persistence->saveContext(context));
    EXPECT_TRUE(restore());
    ASSERT_TRUE(current);
    EXPECT_EQ(current->id, 8);
    EXPECT_EQ(groupLoads, 1);
    EXPECT_FALSE(store.showNavBar().get());
    EXPECT_EQ(pushed, QStringList({"/subject/detail/2"}));
    EXPECT_EQ(pushedExtra.toMap(), QVariantMap({{"isSubjectMode", true}}));

    context.entryRoute.reset();
    runTask(persistence->saveContext(context));
    EXPECT_TRUE(restore());
    EXPECT_EQ(pushed.last(), "/subject/detail");
}

TEST_F(SubjectModeRestoreTest, AnInvalidPayloadLeavesTheShellUnchanged) {
    runTask(persistence->saveContext(persistence->makeContext(QStringLiteral("{\"id\": 1}"))));
    EXPECT_FALSE(restore());
    EXPECT_FALSE(current);
    EXPECT_EQ(groupLoads, 0);
    EXPECT_TRUE(store.showNavBar().get());
    EXPECT_TRUE(pushed.isEmpty());
}

TEST_F(SubjectModeRestoreTest, FailedGroupsStopBeforeTheSidebarIsHidden) {
    runTask(persistence->activate(testSubject(3, "赵六")));
    failGroups = true;
    EXPECT_FALSE(restore());
    EXPECT_TRUE(store.showNavBar().get());
    EXPECT_TRUE(pushed.isEmpty());
}

TEST_F(SubjectModeRestoreTest, AShellGoneWhileReadingGivesUp) {
    runTask(persistence->activate(testSubject(3, "赵六")));
    auto gone = std::make_unique<QObject>();
    QPointer<QObject> pointer(gone.get());
    gone.reset();
    EXPECT_FALSE(
        runTask(restoreSubjectMode(pointer, persistence.get(), hooks, &store,
                                   [this](const QString& route, const QVariant&) { pushed << route; })));
    EXPECT_TRUE(pushed.isEmpty());
}

}  // namespace
}  // namespace qd::client
