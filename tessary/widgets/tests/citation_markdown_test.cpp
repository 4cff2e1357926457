#include "tessary/widgets/citation/citation_aware_markdown.h"

#include "framework/tests/widget_test_support.h"
#include "framework/ui/widgets/dialogs/modal_overlay.h"
#include "widgets/markdown/crv_markdown.h"
#include "widgets/markdown/md_widget.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

const QString kCited = QStringLiteral(
    "睡眠时长下降[^1]，心率升高[^2]。见 [主页](https://example.org)。\n\n## 数据来源\n"
    "[^1]: `workspace://data/sleep.csv` | L3-7 | 平均 6.1 小时\n"
    "[^2]: `workspace://data/hr.csv` | L5 | 静息心率 78\n");

class CitationMarkdown : public framework::testing::WidgetTest {
protected:
    void TearDown() override {
        for (framework::ModalOverlay* overlay : framework::ModalOverlay::openOver(&window_)) {
            overlay->dismiss();
        }
    }
    QWidget window_;
};

TEST_F(CitationMarkdown, BadgeClickOpensTheSheet) {
    auto* view = new CitationAwareMarkdown(kCited, &window_);
    window_.resize(640, 480);
    view->setGeometry(0, 0, 640, 200);
    window_.show();
    QApplication::processEvents();
    EXPECT_FALSE(view->registry().isEmpty());
    EXPECT_FALSE(view->markdown()->text().contains(QStringLiteral("数据来源")));
    widgets::MdWidget* body = view->markdown()->body();
    ASSERT_EQ(body->linkCount(), 3);
    QTest::mouseClick(body->viewport(), Qt::LeftButton, {}, body->linkRect(1).center());
    QApplication::processEvents();
    const auto overlays = framework::ModalOverlay::openOver(&window_);
    ASSERT_EQ(overlays.size(), 1);
    auto* sheet = qobject_cast<CitationPreviewSheet*>(overlays.front()->dialog());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->title(), QStringLiteral("数据来源 [2]"));
    EXPECT_EQ(sheet->fileLine(), QStringLiteral("hr.csv · 第 5 行"));
    EXPECT_NEAR(sheet->height(), 480 * 0.4, 2);
    sheet->setExtent(2.0);
    EXPECT_DOUBLE_EQ(sheet->extent(), 0.85);
    QTest::mouseClick(sheet->pathLine(), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("workspace://data/hr.csv"));

    overlays.front()->dismiss();
    QApplication::processEvents();
    // The ordinary link is drawn as its target and opens nothing.
    QTest::mouseClick(body->viewport(), Qt::LeftButton, {}, body->linkRect(2).center());
    QApplication::processEvents();
    EXPECT_TRUE(framework::ModalOverlay::openOver(&window_).isEmpty());
}

TEST_F(CitationMarkdown, TargetsThatOpenNothing) {
    auto* view = new CitationAwareMarkdown(kCited, &window_);
    window_.show();
    EXPECT_EQ(view->handleLinkTap(QStringLiteral("cite:abc")), nullptr);
    EXPECT_EQ(view->handleLinkTap(QStringLiteral("cite:9")), nullptr);
    EXPECT_EQ(view->handleLinkTap(QStringLiteral("https://example.org")), nullptr);
    CitationPreviewSheet* first = view->handleLinkTap(QStringLiteral("cite:1"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->fileLine(), QStringLiteral("sleep.csv · 第 3-7 行"));

    auto* plain = new CitationAwareMarkdown(QStringLiteral("无来源 [链接](https://e.org)"), &window_);
    EXPECT_TRUE(plain->registry().isEmpty());
    EXPECT_EQ(plain->handleLinkTap(QStringLiteral("cite:1")), nullptr);
    CitationRef bare;
    bare.index = 3;
    bare.sourcePath = QStringLiteral("a/b/notes.md");
    EXPECT_EQ(CitationPreviewSheet(bare).fileLine(), QStringLiteral("notes.md"));
}

TEST_F(CitationMarkdown, StreamedTextKeepsBadges) {
    auto* view = new CitationAwareMarkdown(QStringLiteral("开头"), &window_);
    view->setText(kCited);
    EXPECT_FALSE(view->registry().isEmpty());
    EXPECT_NE(view->handleLinkTap(QStringLiteral("cite:2")), nullptr);
}

}  // namespace
}  // namespace qd::tessary
