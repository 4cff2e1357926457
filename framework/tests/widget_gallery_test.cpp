#include "framework/ui/gallery/widget_gallery.h"
#include "framework/ui/widgets/images/common_image_view.h"
#include "framework/ui/widgets/images/image_loader.h"

#include "testing/font_coverage.h"
#include "testing/screenshots.h"
#include "widget_test_support.h"

#include <QFontInfo>
#include <QScrollArea>

namespace qd::framework {
namespace {

// Renders the gallery in both themes and leaves the pictures with the other screenshots
// (build/screens/) for a person to look at.
TEST(WidgetGallery, RendersInLightAndDark) {
    ImageLoader offline;  // nothing in the gallery reaches the network
    CommonImageView::setLoader(&offline);
    for (const Brightness b : {Brightness::Light, Brightness::Dark}) {
        applyTheme(theme(b));
        std::unique_ptr<QWidget> page(createWidgetGallery());
        // The page's height at the window width, so nothing is squeezed.
        page->resize(1280, std::max(page->heightForWidth(1280), 800));
        page->show();
        QApplication::processEvents();
        const QImage image = page->grab().toImage();
        test::saveScreenshot(
            *page, b == Brightness::Light ? QStringLiteral("gallery_light") : QStringLiteral("gallery_dark"));
        EXPECT_EQ(test::textsWithoutGlyphs(page.get()), QStringList());
        // The page is drawn in the theme's own background.
        EXPECT_TRUE(testing::near(testing::pixel(image, {4, 4}), currentTheme().scaffoldBackground))
            << testing::pixel(image, {4, 4}).name().toStdString();
        // Chinese text gets a CJK face, not a fallback box.
        EXPECT_TRUE(QFontMetrics(page->font()).inFontUcs4(U'组'));
    }
    CommonImageView::setLoader(nullptr);
    applyTheme(theme(Brightness::Light));
}

}  // namespace
}  // namespace qd::framework
