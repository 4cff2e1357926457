#include "framework/ui/widgets/lists/number_paginator.h"
#include "framework/ui/theme/app_colors.h"

#include "testing/font_coverage.h"
#include "testing/screenshots.h"
#include "widget_test_support.h"

#include <QAbstractButton>
#include <QSignalSpy>
#include <QTest>

namespace qd::framework {
namespace {

using testing::near;
using testing::pixel;
using testing::render;

TEST(NumberPaginator, ShowsFirstLastAndThePagesAroundTheCurrentOne) {
    struct Case {
        const char* name;
        int pages;
        int current;
        QList<int> entries;
    };
    const Case cases[] = {
        {"no pages count as one", 0, 0, {0}},
        {"all fit", 7, 3, {0, 1, 2, 3, 4, 5, 6}},
        {"at the start: one gap before the last", 10, 0, {0, 1, 2, 3, 4, -1, 9}},
        {"last page of the leading run", 10, 3, {0, 1, 2, 3, 4, -1, 9}},
        {"in the middle: two gaps", 10, 4, {0, -1, 3, 4, 5, -1, 9}},
        {"still in the middle", 10, 5, {0, -1, 4, 5, 6, -1, 9}},
        {"near the end: one gap after the first", 10, 6, {0, -1, 5, 6, 7, 8, 9}},
        {"at the end", 10, 9, {0, -1, 5, 6, 7, 8, 9}},
        {"a current page past the end is the last", 10, 40, {0, -1, 5, 6, 7, 8, 9}},
        {"eight pages: one more than fits", 8, 4, {0, -1, 3, 4, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumberPaginator::visibleEntries(c.pages, c.current, 7), c.entries) << c.name;
    }
}

class NumberPaginatorView : public testing::WidgetTest {};

TEST_F(NumberPaginatorView, ChoosingAPageReportsItsIndexOnce) {
    NumberPaginator bar({12, 0});
    QSignalSpy chosen(&bar, &NumberPaginator::pageChanged);
    render(&bar, QSize(600, 48));
    EXPECT_FALSE(bar.backButton()->isEnabled());
    EXPECT_EQ(bar.pageButton(7), nullptr);

    QTest::mouseClick(bar.pageButton(3), Qt::LeftButton);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 3);
    EXPECT_EQ(bar.currentPage(), 3);
    // The current page again: nothing.
    QTest::mouseClick(bar.pageButton(3), Qt::LeftButton);
    EXPECT_EQ(chosen.size(), 1);

    QTest::mouseClick(bar.forwardButton(), Qt::LeftButton);
    EXPECT_EQ(chosen.last().at(0).toInt(), 4);
    ASSERT_NE(bar.pageButton(5), nullptr);  // the window moved with the current page

    QTest::mouseClick(bar.pageButton(11), Qt::LeftButton);
    EXPECT_FALSE(bar.forwardButton()->isEnabled());
    EXPECT_TRUE(bar.backButton()->isEnabled());
    EXPECT_EQ(chosen.size(), 3);
}

TEST_F(NumberPaginatorView, FewerPagesAfterAReloadKeepAValidPageWithoutReporting) {
    NumberPaginator bar({12, 9});
    QSignalSpy chosen(&bar, &NumberPaginator::pageChanged);
    bar.setNumberPages(4);
    EXPECT_EQ(bar.currentPage(), 3);
    bar.setNumberPages(9);
    EXPECT_EQ(bar.currentPage(), 3);
    bar.setCurrentPage(-2);
    EXPECT_EQ(bar.currentPage(), 0);
    EXPECT_TRUE(chosen.isEmpty());
}

TEST_F(NumberPaginatorView, TheCurrentPageIsFilledInTheMainColour) {
    NumberPaginator bar({5, 2});
    const QImage image = render(&bar, QSize(400, 48));
    QAbstractButton* current = bar.pageButton(2);
    QAbstractButton* other = bar.pageButton(1);
    const QPoint inCurrent = current->mapTo(&bar, QPoint(4, current->height() / 2));
    const QPoint inOther = other->mapTo(&bar, QPoint(4, other->height() / 2));
    EXPECT_TRUE(near(pixel(image, inCurrent), AppColors::mainColor(), 12));
    EXPECT_FALSE(near(pixel(image, inOther), AppColors::mainColor(), 60));
}

TEST(NumberPaginatorScreens, LightAndDark) {
    for (const Brightness brightness : {Brightness::Light, Brightness::Dark}) {
        applyTheme(theme(brightness));
        QWidget page;
        page.setAutoFillBackground(true);
        auto* bar = new NumberPaginator({20, 8}, &page);
        bar->setGeometry(0, 0, 640, 48);
        page.resize(640, 48);
        test::saveScreenshot(page, brightness == Brightness::Light ? QStringLiteral("number_paginator_light")
                                                                   : QStringLiteral("number_paginator_dark"));
        EXPECT_TRUE(test::textsWithoutGlyphs(&page).isEmpty())
            << test::textsWithoutGlyphs(&page).join(u'\n').toStdString();
    }
    applyTheme(theme(Brightness::Light));
}

}  // namespace
}  // namespace qd::framework
