#include "client/screens/project/project_screens.h"
#include "client/routes/screen_registry.h"
#include "widgets/editor/nav_flow_editor.h"

#include <gtest/gtest.h>

#include <QTest>

#include <memory>

namespace qd::client {
namespace {

TEST(ProjectScreens, TheFlowEditorRouteShowsTheEditorForItsFlow) {
    ScreenRegistry screens;
    registerProjectScreens(screens);
    ScreenArgs args;
    args.screen = QStringLiteral("NavFlowEditor");
    args.values = {{QStringLiteral("navId"), 2}, {QStringLiteral("productLine"), 1}};
    std::unique_ptr<QWidget> page(screens.build(args));
    auto* editor = qobject_cast<widgets::NavFlowEditor*>(page.get());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->navId(), 2);
    // Without the item client (nothing registered here) the page shows its empty panels.
    page->show();
    QTest::qWait(10);
    EXPECT_EQ(editor->flowPanelNote(), "暂无数据");
    EXPECT_EQ(editor->cataloguePanelNote(), "暂无资源");
}

}  // namespace
}  // namespace qd::client
