#include "framework/ui/widgets/icons/app_icons.h"
#include "framework/ui/widgets/icons/icon_label.h"
#include "framework/ui/widgets/icons/icon_view.h"

#include "widget_test_support.h"

#include <QLabel>
#include <QPainter>

namespace qd::framework {
namespace {

// How many pixels of `image` are drawn, and whether every drawn one has `color`'s hue.
struct Ink {
    int drawn = 0;
    bool onlyColor = true;
};

Ink inkOf(const QImage& source, const QColor& color) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    Ink ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() < 128) {
                continue;
            }
            ++ink.drawn;
            ink.onlyColor = ink.onlyColor && testing::near(QColor(c.red(), c.green(), c.blue()), color, 12);
        }
    }
    return ink;
}

// A drawing with a typo in its SVG text renders nothing: every icon must leave some ink, all of it
// in the asked colour, sharp at a pixel ratio of 2.
TEST(AppIcons, EveryIconDrawsInItsColourAtTheScreensRatio) {
    const QColor color(0xFF1F9A72);
    for (const AppIconInfo& info : appIconList()) {
        SCOPED_TRACE(info.name);
        const QPixmap pixmap = appIconPixmap(info.icon, 24, color, 2.0);
        EXPECT_EQ(pixmap.size(), QSize(48, 48));
        EXPECT_EQ(pixmap.devicePixelRatio(), 2.0);
        const Ink ink = inkOf(pixmap.toImage(), color);
        EXPECT_GT(ink.drawn, 48 * 48 / 40);
        EXPECT_TRUE(ink.onlyColor);
    }
}

TEST(AppIcons, SvgFilesAreTintedAndAMissingFileGivesNoIcon) {
    const QColor color(0xFF2196F3);
    for (const char* name : {"science_outlined", "search", "assignment_outlined", "people_outline"}) {
        SCOPED_TRACE(name);
        const QPixmap pixmap =
            tintedIcon(materialIconPath(QString::fromLatin1(name)), QSize(40, 40), color, 1.0);
        ASSERT_FALSE(pixmap.isNull());
        const Ink ink = inkOf(pixmap.toImage(), color);
        EXPECT_GT(ink.drawn, 40);
        EXPECT_TRUE(ink.onlyColor);
    }
    EXPECT_TRUE(svgIcon(materialIconPath(QStringLiteral("no_such_icon")), color).isNull());
    EXPECT_TRUE(
        tintedIcon(QStringLiteral(":/assets/icons/ic_appicon.png"), QSize(20, 20), color, 1.0).isNull());
}

TEST(AppIcons, DisabledIconsAreFainter) {
    const QIcon icon = appIcon(AppIcon::favorite, Qt::black);
    const QImage normal = icon.pixmap(QSize(24, 24), 1.0, QIcon::Normal).toImage();
    const QImage disabled = icon.pixmap(QSize(24, 24), 1.0, QIcon::Disabled).toImage();
    const QPoint centre(12, 12);
    EXPECT_EQ(normal.pixelColor(centre).alpha(), 255);
    EXPECT_NEAR(disabled.pixelColor(centre).alpha(), 97, 2);
}

class IconLabelTest : public testing::WidgetTest {};

TEST_F(IconLabelTest, TheIconSitsBesideTheUntouchedText) {
    auto* text = new QLabel(QStringLiteral("请等待审核或联系管理员"));
    IconLabel row(appIcon(AppIcon::schedule, Qt::black), 18, text);
    testing::render(&row, QSize(300, 30));
    EXPECT_EQ(row.label()->text(), QStringLiteral("请等待审核或联系管理员"));
    EXPECT_EQ(row.iconView()->size(), QSize(18, 18));
    EXPECT_LT(row.iconView()->geometry().right(), text->geometry().left());
    EXPECT_NEAR(row.iconView()->geometry().center().y(), text->geometry().center().y(), 1);
}

}  // namespace
}  // namespace qd::framework
