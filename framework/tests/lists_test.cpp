#include "framework/ui/pages/page_stack.h"
#include "framework/ui/widgets/buttons/progress_circle.h"
#include "framework/ui/widgets/lists/busy_overlay.h"
#include "framework/ui/widgets/lists/list_nav_widget.h"
#include "framework/ui/widgets/lists/text_avatar.h"
#include "framework/ui/widgets/lists/time_ago.h"
#include "framework/ui/widgets/lists/title_action_row.h"
#include "framework/ui/widgets/text/text_label.h"
#include "framework/utils/text_to_color.h"

#include "widget_test_support.h"

#include <QAbstractAnimation>
#include <QTest>

namespace qd::framework {
namespace {

using testing::near;
using testing::pixel;
using testing::render;

TEST(TextAvatar, Initials) {
    struct Case {
        const char* name;
        QString text;
        QString letters;
    };
    const Case cases[] = {
        {"three ideographs: the given name", QStringLiteral("王小明"), QStringLiteral("小明")},
        {"two ideographs: both", QStringLiteral("李雷"), QStringLiteral("李雷")},
        {"four ideographs: all", QStringLiteral("欧阳娜娜"), QStringLiteral("欧阳娜娜")},
        {"latin: first letter", QStringLiteral("Alice"), QStringLiteral("A")},
        {"ideograph then latin: the ideograph", QStringLiteral("王a"), QStringLiteral("王")},
        {"three with a space: first", QStringLiteral("王 明"), QStringLiteral("王")},
        {"empty: nothing", QString(), QString()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextAvatar::initials(c.text), c.letters) << c.name;
    }
}

TEST(TimeAgo, ChineseTextsByElapsedTime) {
    RelativeTimeFormatter::setLocaleMessages(QStringLiteral("zh_CN"), std::make_shared<TimeAgoWidget>());
    const qint64 now = 1'700'000'000'000;
    const qint64 s = 1000;
    const qint64 m = 60 * s;
    const qint64 h = 60 * m;
    const qint64 d = 24 * h;
    struct Case {
        qint64 elapsed;
        const char16_t* text;
    };
    const Case cases[] = {
        {0, u"刚刚"},          {44 * s, u"刚刚"},       {45 * s, u"约1分钟前"},   {89 * s, u"约1分钟前"},
        {90 * s, u"约2分钟前"}, {44 * m, u"约44分钟前"}, {45 * m, u"约1小时前"},   {90 * m, u"约2小时前"},
        {23 * h, u"约23小时前"}, {24 * h, u"约1天前"},    {47 * h, u"约1天前"},     {48 * h, u"约2天前"},
        {29 * d, u"约29天前"},  {30 * d, u"约1个月前"},  {60 * d, u"约2个月前"},   {364 * d, u"约12个月前"},
        {365 * d, u"约1年前"},  {730 * d, u"约2年前"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RelativeTimeFormatter::format(now - c.elapsed, now, QStringLiteral("zh_CN")),
                  QString::fromUtf16(c.text))
            << c.elapsed;
    }
    EXPECT_EQ(RelativeTimeFormatter::format(now - 5 * m, now), QStringLiteral("5 minutes ago"));
}

TEST(ListNav, TableTypeTags) {
    EXPECT_EQ(tableTypeTag(1), QStringLiteral("启动器"));
    EXPECT_EQ(tableTypeTag(25), QStringLiteral("工作流"));
    EXPECT_EQ(tableTypeTag(47), QStringLiteral("质控"));
    EXPECT_EQ(tableTypeTag(6), QStringLiteral("none"));
    EXPECT_EQ(tableTypeTag(std::nullopt), QStringLiteral("none"));
}

class Lists : public testing::WidgetTest {};

TEST_F(Lists, TextAvatarPaintsTheNamesColour) {
    QWidget host;
    auto& avatar = *new TextAvatar(QStringLiteral("abc"), TextAvatar::Shape::circle, &host);
    host.setAutoFillBackground(true);
    QPalette white = host.palette();
    white.setColor(QPalette::Window, Qt::white);
    host.setPalette(white);
    const QImage image = render(&host, QSize(48, 48));
    QColor expected = TextToColor::toColor(QStringLiteral("abc"));
    // 40% of the name's colour over white.
    expected = QColor(int(0.4 * expected.red() + 0.6 * 255), int(0.4 * expected.green() + 0.6 * 255),
                      int(0.4 * expected.blue() + 0.6 * 255));
    EXPECT_TRUE(near(pixel(image, {24, 4}), expected, 4)) << pixel(image, {24, 4}).name().toStdString();
    EXPECT_TRUE(near(pixel(image, {1, 1}), Qt::white));  // outside the circle
    avatar.setShape(TextAvatar::Shape::rectangle);
    EXPECT_EQ(avatar.cornerRadius(), 24);  // animates over 200 ms
    QTest::qWait(300);
    EXPECT_EQ(avatar.cornerRadius(), 6);
}

TEST_F(Lists, ItemWithoutTableTypeReportsTheDefaults) {
    NavContentNodeData item;
    item.text = QStringLiteral("情绪日记");
    item.modeType = 2;
    item.stars = 0;
    QList<QList<qint64>> taps;
    ListNavItemWidget view(item, [&taps](int t, qint64 id, int c, int m) { taps << QList<qint64>{t, id, c, m}; });
    render(&view, QSize(420, 120));
    EXPECT_EQ(view.tag()->text(), QStringLiteral("none"));
    EXPECT_EQ(view.starOpacity(), 0);
    QTest::mouseClick(view.card(), Qt::LeftButton, {}, QPoint(30, 30));
    view.card()->setFocus();
    QTest::keyClick(view.card(), Qt::Key_Space);
    EXPECT_EQ(taps, (QList<QList<qint64>>{{15, 0, 11, 2}, {15, 0, 11, 2}}));
}

TEST_F(Lists, CategoryShowsOneCardPerItem) {
    NavCategory category;
    category.text = QStringLiteral("推荐");
    EXPECT_TRUE(ListNavWidget(category, {}).items().isEmpty());
    category.list = {NavContentNodeData{}, NavContentNodeData{}};
    category.list[0].stars = 5;
    ListNavWidget widget(category, {});
    ASSERT_EQ(widget.items().size(), 2);
    EXPECT_EQ(widget.items()[0]->starOpacity(), 1.0);
}

TEST_F(Lists, AppIconIsAFifthOfTheShorterWindowSide) {
    EXPECT_EQ(AppIconWidget::sideFor(QSize(1280, 800)), 160);
    QWidget window;
    window.resize(1280, 800);
    auto* icon = new AppIconWidget(&window);
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(icon->size(), QSize(160, 160));
    window.resize(600, 1000);
    QApplication::processEvents();
    EXPECT_EQ(icon->size(), QSize(120, 120));
}

TEST_F(Lists, BusyOverlayCoversItsParent) {
    QWidget host;
    host.resize(400, 300);
    auto* busy = new CustomProgressIndicatorWidget(&host);
    const QImage image = render(&host, QSize(400, 300));
    EXPECT_EQ(busy->geometry(), host.rect());
    EXPECT_EQ(busy->cardRect(), QRectF(150, 100, 100, 100));
    EXPECT_EQ(busy->circle()->geometry(), QRect(175, 125, 50, 50));
    EXPECT_TRUE(near(pixel(image, {152, 150}), currentTheme().dialog.background));
    EXPECT_FALSE(near(pixel(image, {20, 20}), currentTheme().scaffoldBackground, 2));  // greyed
    host.resize(200, 100);
    EXPECT_EQ(busy->geometry(), QRect(0, 0, 200, 100));
}

TEST_F(Lists, EmptyAppBarTakesNoSpace) {
    EXPECT_EQ(EmptyAppBar().sizeHint(), QSize(0, 0));
}

TEST_F(Lists, SlidePageMovesHorizontallyIn150ms) {
    PageStack stack;
    stack.resize(400, 300);
    stack.show();
    auto* home = new QWidget;
    stack.push(std::make_unique<MaterialPageWrapper>(home));
    auto* screen = new QWidget;
    stack.push(std::make_unique<MaterialSlidePage>(screen));
    QAbstractAnimation* enter = stack.runningTransition();
    ASSERT_NE(enter, nullptr);
    EXPECT_EQ(enter->duration(), 150);
    enter->pause();
    for (const auto& [ms, x] : {std::pair{0, 400}, std::pair{75, 200}}) {
        enter->setCurrentTime(ms);
        EXPECT_EQ(screen->pos(), QPoint(x, 0)) << ms;
    }
    enter->setCurrentTime(150);  // the end: the transition finishes
    EXPECT_EQ(screen->pos(), QPoint(0, 0));
    QApplication::processEvents();
    ASSERT_TRUE(stack.pop());
    QAbstractAnimation* exit = stack.runningTransition();
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->duration(), 150);
    exit->pause();
    exit->setCurrentTime(75);
    EXPECT_EQ(screen->pos(), QPoint(200, 0));
    exit->setCurrentTime(150);
    QApplication::processEvents();
    EXPECT_EQ(stack.depth(), 1);
    EXPECT_FALSE(stack.pop());  // the first page stays
}

}  // namespace
}  // namespace qd::framework
