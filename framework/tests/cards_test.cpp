#include "framework/constants/content_type.h"
#include "framework/ui/theme/app_colors.h"
#include "framework/ui/widgets/cards/task_cards.h"
#include "framework/ui/widgets/containers/containers.h"
#include "framework/ui/widgets/text/text_label.h"

#include "widget_test_support.h"

#include <QAbstractButton>
#include <QTest>

namespace qd::framework {
namespace {

using testing::near;
using testing::pixel;
using testing::render;

UserTask task(int status, int parentType = 5, qint64 timer = 3) {
    UserTask t;
    t.text = QStringLiteral("PHQ-9");
    t.contentType = 5;
    t.parentType = parentType;
    t.status = status;
    t.timer = timer;
    t.finishTimer = 1;
    t.createTime = 1'700'000'000'000;
    t.deadlineTime = 1'700'500'000'000;
    t.latelyFinishTime = 1'700'100'000'000;
    return t;
}

class Cards : public testing::WidgetTest {};

TEST_F(Cards, TaskIconsByStatus) {
    struct Case {
        const char* name;
        int status;
        bool icon;
        std::optional<int> action;
    };
    const Case cases[] = {
        {"abandoned: re-enable", 0, true, 2},
        {"finished: none", 3, false, std::nullopt},
        {"running: abandon", 1, true, 0},
    };
    for (const Case& c : cases) {
        std::optional<int> reported;
        UserTaskCard card({task(c.status), {}, [&reported](int a) { reported = a; }, QStringLiteral("进行中"), 300, 10,
                           false});
        render(&card);
        EXPECT_EQ(card.actionIcon() != nullptr, c.icon) << c.name;
        if (card.actionIcon() != nullptr) {
            QTest::mouseClick(card.actionIcon(), Qt::LeftButton);
        }
        EXPECT_EQ(reported, c.action) << c.name;
    }
}

TEST_F(Cards, TaskTagsAndTime) {
    UserTaskCard unlimited({task(3, 21, 0), {}, {}, QStringLiteral("已完成"), 300, 10, true});
    EXPECT_EQ(unlimited.tagTexts(), (QStringList{QStringLiteral("问卷"), QStringLiteral("记录"), QStringLiteral("1/∞")}));
    EXPECT_EQ(unlimited.timeText(), task(3).latelyFinishTimeStr());
    EXPECT_EQ(unlimited.labelButton(), nullptr);  // read-only: a tag
    UserTaskCard negative({task(1, -4), {}, {}, QStringLiteral("进行中"), 300, 10, false});
    EXPECT_EQ(negative.tagTexts().value(1), QStringLiteral("记录"));
    EXPECT_EQ(negative.timeText(), task(1).validTimeRange());
    EXPECT_EQ(ContentType::toName(11), QStringLiteral("记录"));
}

TEST_F(Cards, TaskCardBoxAndLabelButton) {
    int taps = 0;
    UserTaskCard card({task(1), [&taps] { ++taps; }, {}, QStringLiteral("进行中"), 300, 10, false});
    render(&card);
    EXPECT_EQ(card.box()->boxRect().size(), QSizeF(300, 165));
    EXPECT_TRUE(card.box()->decoration().border.isNone());
    ASSERT_NE(card.labelButton(), nullptr);
    QTest::mouseClick(card.labelButton(), Qt::LeftButton);
    EXPECT_EQ(taps, 1);
}

TEST_F(Cards, ContentItemWithoutKindShowsDialogueYetStartsWith11) {
    NavContentNodeData node;
    node.text = QStringLiteral("睡眠课程");
    node.minutes = QStringLiteral("15");
    node.modeType = 2;
    QList<QList<qint64>> starts;
    NavContentItemCard card({node, {}, [&starts](int t, qint64 id, int c, int m) { starts << QList<qint64>{t, id, c, m}; },
                             QStringLiteral("下发任务"), 320, 10, true, false, Qt::white, AppColors::mainColor(), {}, {}});
    render(&card);
    EXPECT_EQ(card.tagTexts(), (QStringList{QStringLiteral("对话"), QStringLiteral("15分钟")}));
    ASSERT_NE(card.startButton(), nullptr);
    QTest::mouseClick(card.startButton(), Qt::LeftButton);
    EXPECT_EQ(starts, (QList<QList<qint64>>{{15, 0, 11, 2}}));
    EXPECT_EQ(card.doneLabel()->text(), QStringLiteral("未完成"));
    EXPECT_EQ(card.doneLabel()->style().color, QColor::fromRgba(0xFF9E9E9E));
}

TEST_F(Cards, ContentItemWithRecordsShowsTheRelativeTimeInGreen) {
    const qint64 now = 1'700'000'000'000;
    auto record = std::make_shared<UserTask>();
    record->createTime = now - 5 * 60 * 1000;
    NavContentItemCard card({NavContentNodeData{}, {}, {}, QStringLiteral("添加"), 0, 0, true, false, Qt::white,
                             AppColors::mainColor(), {record}, [now] { return now; }});
    EXPECT_EQ(card.doneLabel()->text(), QStringLiteral("约5分钟前"));
    EXPECT_EQ(card.doneLabel()->style().color, QColor::fromRgba(0xFF4CAF50));
    EXPECT_EQ(card.startButton(), nullptr);
}

TEST_F(Cards, HiddenFooterHasNoButtonsOrTime) {
    NavContentItemCard card({NavContentNodeData{}, {}, [](int, qint64, int, int) {}, QStringLiteral("添加"), 255, 4, true,
                             true, QColor(0, 0, 0, 31), AppColors::mainColor(), {}, {}});
    EXPECT_EQ(card.doneLabel(), nullptr);
    EXPECT_EQ(card.startButton(), nullptr);
    EXPECT_EQ(card.actionButton(), nullptr);
    EXPECT_EQ(card.box()->decoration().shadows.value(0).color, QColor(0, 0, 0, 31));
}

TEST_F(Cards, QuizRingFraction) {
    struct Case {
        qreal value;
        qreal total;
        qreal fraction;
    };
    for (const Case& c : {Case{3, 5, 0.6}, Case{2, 0, 0}, Case{7, 5, 1}, Case{-1, 5, 0}}) {
        EXPECT_DOUBLE_EQ(QuizPercentIndicator({c.value, c.total, 12, 5, 0.7}).fraction(), c.fraction);
    }
    QuizPercentIndicator full({7, 5, 12, 5, 0.7});
    QuizPercentIndicator empty({1, 0, 12, 5, 0.7});
    const QImage fullImage = render(&full);
    const QImage emptyImage = render(&empty);
    EXPECT_EQ(full.size(), QSize(24, 24));
    // At the bottom of the ring: the progress colour when full, the grey track when empty.
    const QColor bottomFull = pixel(fullImage, {12, 21.5});
    const QColor bottomEmpty = pixel(emptyImage, {12, 21.5});
    EXPECT_GT(bottomFull.blue(), bottomFull.red() + 60) << bottomFull.name().toStdString();
    EXPECT_LT(std::abs(bottomEmpty.blue() - bottomEmpty.red()), 40) << bottomEmpty.name().toStdString();
}

}  // namespace
}  // namespace qd::framework
