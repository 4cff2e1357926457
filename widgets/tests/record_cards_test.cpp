#include "framework/core/application.h"
#include "framework/tests/widget_test_support.h"
#include "framework/ui/theme/app_colors.h"
#include "framework/ui/widgets/containers/containers.h"
#include "framework/ui/widgets/text/text_label.h"
#include "models/devices/device_info.h"
#include "models/nodes/nav_node_data.h"
#include "models/research/stat_recognize_simple.h"
#include "models/research/user_report.h"
#include "models/studio/studio_records.h"
#include "models/user/user_quiz.h"
#include "models/user/user_summary.h"
#include "testing/event_recorder.h"
#include "testing/fake_clock.h"
#include "testing/font_coverage.h"
#include "testing/screenshots.h"
#include "widgets/card/device_card.h"
#include "widgets/card/nav_item_cards.h"
#include "widgets/card/quiz_settle_card.h"
#include "widgets/card/stat_recognize_card.h"
#include "widgets/card/summary_card.h"
#include "widgets/card/user_report_card.h"
#include "widgets/studio/studio_cards.h"
#include "widgets/studio/studio_labels.h"

#include <QAbstractButton>
#include <QDir>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace qd::widgets {
namespace {

using framework::Json;

class Cards : public framework::testing::WidgetTest {};

void click(QWidget* button) {
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

models::UserReport report(std::optional<int> type, std::optional<QString> contents) {
    models::UserReport r;
    r.id = 7;
    r.text = QStringLiteral("脑电分析报告");
    r.type = type;
    r.contents = std::move(contents);
    r.createTime = 1705309200000;
    return r;
}

QString localContents(const QString& path) {
    return QString::fromStdString(Json{
        {"researchId", 1},
        {"subjectId", 2},
        {"groupId", 3},
        {"localPath", path.toStdString()},
        {"cloudPath", ""}}.dump());
}

TEST_F(Cards, AReportWhoseFolderIsRemovedBetweenBuildsIsRefusedWithAToast) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("eeg-0007"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const models::UserReport local = report(102, localContents(folder));
    test::EventRecorder toasts({QStringLiteral("toast")});
    int opened = 0;
    const auto onView = [&opened](const models::UserReport& r) { opened += r.id == 7 ? 1 : 100; };

    UserReportCard first(local, {255, 0, onView});
    EXPECT_FALSE(first.greyed());
    click(first.viewButton());
    EXPECT_EQ(opened, 1);

    ASSERT_TRUE(QDir(folder).removeRecursively());
    // The next build greys the button; a press shows the toast and opens nothing.
    UserReportCard second(local, {255, 0, onView});
    EXPECT_TRUE(second.greyed());
    click(second.viewButton());
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(toasts.lines(), QStringList{QStringLiteral("toast=本地数据不存在,无法查看")});

    // The card built while the folder was there asks again at the press.
    click(first.viewButton());
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(toasts.count(QStringLiteral("toast")), 2);
    QTest::qWait(1);
    EXPECT_TRUE(first.greyed());
}

TEST_F(Cards, WhichReportsOpen) {
    QTemporaryDir dir;
    struct Case {
        const char* name;
        models::UserReport report;
        bool viewable;
    };
    const Case cases[] = {
        {"type 102 with its folder", report(102, localContents(dir.path())), true},
        {"type 102, empty path", report(102, localContents(QString())), false},
        {"type 102, path of no folder", report(102, localContents(dir.filePath(QStringLiteral("gone")))),
         false},
        {"type 102, contents not JSON", report(102, QStringLiteral("{not json")), false},
        {"type 102, path not a text", report(102, QStringLiteral(R"({"localPath":5,"cloudPath":""})")),
         false},
        {"type 102 without contents", report(102, std::nullopt), false},
        {"another type with empty contents", report(2, QString()), true},
        {"no type", report(std::nullopt, std::nullopt), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UserReportCard::viewable(c.report), c.viewable) << c.name;
    }
}

TEST_F(Cards, QuestionnaireScoresAlwaysCarryAFraction) {
    EXPECT_EQ(QuizSettleCard::scoreText(12), "12.0");
    EXPECT_EQ(QuizSettleCard::scoreText(12.5), "12.5");
    EXPECT_EQ(QuizSettleCard::scoreText(0), "0.0");
    EXPECT_EQ(QuizSettleCard::scoreText(0.1 + 0.2), "0.30000000000000004");

    struct Ring {
        double original;
        double total;
        double progress;
    };
    const Ring rings[] = {{18, 12, 1}, {6, 12, 0.5}, {-3, 12, 0}, {0, 0, 0}, {5, 0, 1}};
    for (const Ring& r : rings) {
        EXPECT_DOUBLE_EQ(ScoreRing::progress(r.original, r.total), r.progress)
            << r.original << "/" << r.total;
    }

    models::UserQuiz quiz;
    quiz.text = QStringLiteral("PHQ-9");
    quiz.results =
        QStringLiteral(R"([{"text":"抑郁","score":3,"original":18,"originalTotal":12,"explain":"重度"}])");
    int details = 0;
    QuizSettleCard withDetail(quiz, {300, 10, [&details] { ++details; }});
    EXPECT_EQ(withDetail.scoreLines(), QStringList{QStringLiteral("18.0/12.0 重度")});
    click(withDetail.detailButton());
    EXPECT_EQ(details, 1);
    EXPECT_EQ(QuizSettleCard(quiz, {290, 0, {}}).detailButton(), nullptr);
}

TEST_F(Cards, SummaryLinksShowTheValueAndEditTheirItem) {
    struct Case {
        const char* name;
        Json item;
        const char16_t* link;
    };
    const Case cases[] = {
        {"no label", Json{{"nodeId", 1}, {"icon", ""}, {"key", "k"}, {"value", "男"}}, u"男"},
        {"label equal to the value",
         Json{{"nodeId", 1}, {"icon", ""}, {"key", "k"}, {"label", "男"}, {"value", "男"}}, u"男"},
        {"label differs", Json{{"nodeId", 1}, {"icon", ""}, {"key", "k"}, {"label", "偶尔"}, {"value", "2"}},
         u"偶尔（2）"},
        {"number value", Json{{"nodeId", 1}, {"icon", ""}, {"key", "k"}, {"value", 36}}, u"36"},
        {"null value", Json{{"nodeId", 1}, {"icon", ""}, {"key", "k"}, {"value", nullptr}}, u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SummaryCard::linkText(framework::fromJson<models::CategoryItemData>(c.item)),
                  QString::fromUtf16(c.link))
            << c.name;
    }

    models::UserSummary summary;
    summary.text = QStringLiteral("基本信息");
    summary.summary = QStringLiteral(
        R"([{"nodeId":31,"icon":"","text":"性别","key":"g","value":"男"},{"nodeId":32,"icon":"","text":"年龄","key":"a","value":36}])");
    QList<qint64> edits;
    SummaryCard editable(summary, [&edits](qint64 id) { edits << id; });
    ASSERT_EQ(editable.links().size(), 2);
    click(editable.links()[1]);
    click(editable.editButton());
    EXPECT_EQ(edits, (QList<qint64>{32, -1}));
    EXPECT_EQ(editable.box()->findChild<QScrollArea*>()->height(), 300);

    SummaryCard readOnly(summary);
    EXPECT_EQ(readOnly.editButton(), nullptr);
    click(readOnly.links()[0]);  // does nothing
    EXPECT_EQ(edits.size(), 2);

    summary.summary.clear();
    EXPECT_TRUE(SummaryCard(summary).links().isEmpty());
}

models::DeviceInfo device(qint64 type, qint64 userId, qint64 cleanStrategy, qint64 reportTime) {
    models::DeviceInfo d;
    d.id = 12;
    d.userId = userId;
    d.name = QStringLiteral("QD Ring");
    d.macAddress = QStringLiteral("C0:FF:EE:00:00:12");
    d.type = type;
    d.cleanStrategy = cleanStrategy;
    d.reportTime = reportTime;
    d.batteryLevel = 76;
    return d;
}

TEST_F(Cards, DeviceReportTimesTurnOrangeAfter8HoursAndRedAfter24) {
    test::FakeClock clock;
    const qint64 now = clock.nowMs();
    constexpr qint64 kHour = 3'600'000;
    const QColor green = QColor::fromRgba(0xFF4CAF50);
    const QColor orange = QColor::fromRgba(0xFFFF9800);
    struct Case {
        const char* name;
        qint64 reportTime;
        bool red;
        QColor color;
    };
    const Case cases[] = {
        {"an hour ago", now - kHour, false, green},
        {"just under 8 hours", now - 8 * kHour + 1, false, green},
        {"8 hours", now - 8 * kHour, false, orange},
        {"just under 24 hours", now - 24 * kHour + 1, false, orange},
        {"24 hours", now - 24 * kHour, true, {}},
        {"never", 0, true, {}},
    };
    for (const Case& c : cases) {
        DeviceCard card(device(1, 2001, 0, c.reportTime), {{}, false, {}, &clock});
        const QColor shown = card.reportTimeLabel()->style().color;
        if (c.red) {
            EXPECT_GT(shown.red(), 200) << c.name;
            EXPECT_EQ(shown.alpha(), 180) << c.name;
        } else {
            EXPECT_EQ(shown.rgba(), c.color.rgba()) << c.name;
        }
        if (c.reportTime == 0) {
            EXPECT_EQ(card.reportTimeLabel()->text(), "无");
        }
    }
}

TEST_F(Cards, DeviceKindsConnectAndCleanModes) {
    test::FakeClock clock;
    QList<QString> connected;
    DeviceCard::Params params;
    params.clock = &clock;
    params.onConnect = [&connected](const QString& mac, qint64 id, const QString& name, qint64 type) {
        connected << QStringLiteral("%1 %2 %3 %4").arg(mac).arg(id).arg(name).arg(type);
    };
    DeviceCard ring(device(1, 2001, 1, clock.nowMs()), params);
    EXPECT_EQ(ring.iconColor(), framework::AppColors::mainColor());
    EXPECT_TRUE(ring.box()->decoration().border.isNone());
    click(ring.connectButton());
    EXPECT_EQ(connected, QStringList{QStringLiteral("C0:FF:EE:00:00:12 12 QD Ring 1")});

    params.selected = true;
    DeviceCard band(device(2, 0, 2, clock.nowMs()), params);
    EXPECT_EQ(band.connectButton(), nullptr);
    EXPECT_EQ(band.iconColor().rgba(), 0xFF9E9E9Eu);
    EXPECT_EQ(band.idLabel()->style().color.rgba(), 0xFFF44336u);  // clean mode 2: red
    EXPECT_EQ(band.box()->decoration().border,
              framework::BoxBorder::uniform(framework::AppColors::mainColor(), 1));

    struct Kind {
        qint64 type;
        const char* icon;
    };
    for (const Kind& k :
         {Kind{1, "circle_outlined"}, Kind{2, "watch_outlined"}, Kind{3, "looks"}, Kind{4, "phone_iphone"},
          Kind{5, "android"}, Kind{0, "device_unknown"}, Kind{9, "device_unknown"}}) {
        EXPECT_TRUE(
            DeviceCard::iconPath(k.type).endsWith(QString::fromLatin1(k.icon) + QStringLiteral(".svg")))
            << k.type;
        EXPECT_FALSE(QIcon(DeviceCard::iconPath(k.type)).isNull()) << k.icon;
    }
}

models::NavQuizNodeData quizNode(std::optional<qint64> contentType, qint64 stars) {
    models::NavQuizNodeData node;
    node.text = QStringLiteral("PHQ-9 抑郁筛查");
    node.nodeId = 2;
    node.nodeType = 330;
    node.contentType = contentType;
    node.minutes = QStringLiteral("5");
    node.stars = stars;
    return node;
}

TEST_F(Cards, NavigationItemLabelsStarsAndSelection) {
    struct Case {
        std::optional<qint64> contentType;
        const char16_t* label;
    };
    const Case cases[] = {{0, u"记录"},  {11, u"记录"}, {std::nullopt, u"对话"}, {5, u"问卷"},
                          {10, u"呼吸"}, {-3, u"记录"}, {21, u"记录"},           {20, u"待办"}};
    for (const Case& c : cases) {
        EXPECT_EQ(NavItemCard::kindLabel(c.contentType), QString::fromUtf16(c.label))
            << c.contentType.value_or(-99);
    }

    int taps = 0;
    NavItemCardOptions options{[&taps] { ++taps; }, QStringLiteral("变更")};
    NavQuizItemCard none(quizNode(5, 0), options);
    EXPECT_DOUBLE_EQ(none.starOpacity(), 0);
    EXPECT_EQ(none.content().minutesTag, "5分钟");
    EXPECT_TRUE(none.box()->decoration().border.isNone());
    options.selected = true;
    NavQuizItemCard five(quizNode(5, 5), options);
    EXPECT_DOUBLE_EQ(five.starOpacity(), 1);
    EXPECT_EQ(five.box()->decoration().border.left, 5);
    EXPECT_EQ(five.box()->decoration().border.top, 1);
    click(five.actionButton());
    EXPECT_EQ(taps, 1);

    PlaceholderCard slot({[&taps] { taps += 10; }, QStringLiteral("新增")});
    EXPECT_EQ(slot.content().title, "???");
    EXPECT_EQ(slot.content().minutesTag, "??分钟");
    click(slot.actionButton());
    EXPECT_EQ(taps, 11);
}

TEST_F(Cards, StudioLabelsAndColours) {
    EXPECT_EQ(JsonKeys::toName(QStringLiteral("tmp-mdt-expert")), "数字专家");
    EXPECT_EQ(JsonKeys::toName(QStringLiteral("tmp-expert")), "数字专家");
    EXPECT_EQ(JsonKeys::toName(QStringLiteral("TMP-CHAT")), "无");
    EXPECT_EQ(JsonKeys::toName(QStringLiteral("unknown")), "无");
    EXPECT_EQ(StudioDatasetType::toName(2), "未知");
    EXPECT_EQ(StudioDatasetType::toName(30), "RAG数据");
    for (const int type : {0, 12, -1}) {
        EXPECT_EQ(StudioSceneType::rightColor(type), QColor(0x9E, 0x9E, 0x9E, 150)) << type;
    }
    EXPECT_EQ(StudioSceneType::rightColor(11), QColor(0xE0, 0x40, 0xFB, 150));
    EXPECT_EQ(StudioSceneType::rightColor(1), QColor(0xFF, 0xC1, 0x07, 150));
}

TEST_F(Cards, StudioCardsRunOnlyTheirButtonAndTheAgentCardNeedsNoService) {
    QStringList pressed;
    models::StudioTemplate t;
    t.name = QStringLiteral("预问诊模板");
    t.description = QStringLiteral("门诊前的问诊");
    t.key = QStringLiteral("tmp-pre-inquiry");
    t.type = 2;
    TemplateCard templateCard(t, [&pressed] { pressed << QStringLiteral("template"); });
    EXPECT_EQ(templateCard.stripLabel()->text(), "预问诊");
    click(templateCard.button());

    models::StudioDataset d;
    d.name = QStringLiteral("随访问答");
    d.code = QStringLiteral("followup_qa");
    d.type = 2;
    DatasetCard datasetCard(
        d, [&pressed] { pressed << QStringLiteral("dataset"); }, QStringLiteral("添加"), 300);
    EXPECT_EQ(datasetCard.stripLabel()->text(), "未知");
    EXPECT_EQ(datasetCard.secondLineLabel()->text(), "followup_qa");
    click(datasetCard.button());

    // Built with nothing registered anywhere: the card needs the record and the action only.
    models::StudioAgent a;
    a.id = 5;
    a.name = QStringLiteral("抑郁随访助手");
    a.description = QStringLiteral("每周随访并记录情绪变化");
    AgentCard agentCard(a, {[&pressed] { pressed << QStringLiteral("agent"); }});
    EXPECT_EQ(agentCard.secondLineLabel()->text(), a.description);
    click(agentCard.button());
    click(agentCard.nameLabel());  // the rest of the card does nothing
    EXPECT_EQ(pressed, (QStringList{"template", "dataset", "agent"}));

    AgentCard::Params readOnly;
    readOnly.readOnly = true;
    EXPECT_EQ(AgentCard(a, readOnly).button(), nullptr);
}

TEST_F(Cards, LongNamesStayOnOneLine) {
    models::StudioDataset d;
    d.name = QString(40, u'长');
    d.code = QString(60, u'x');
    DatasetCard card(d, {}, QStringLiteral("移除"), 300);
    framework::testing::render(&card, QSize(300, 160));
    EXPECT_EQ(card.nameLabel()->shownLines(card.nameLabel()->width()).size(), 1);
    EXPECT_TRUE(card.nameLabel()->shownLines(card.nameLabel()->width()).first().endsWith(u'…'));
    EXPECT_EQ(card.secondLineLabel()->shownLines(card.secondLineLabel()->width()).size(), 1);
}

// Every card kind in both themes.
QWidget* gallery(const test::FakeClock& clock, const QString& folder) {
    auto* page = new QWidget;
    page->setAutoFillBackground(true);
    auto* grid = new QVBoxLayout(page);
    const auto row = [grid](std::initializer_list<QWidget*> cards) {
        auto* line = new QHBoxLayout;
        for (QWidget* card : cards) {
            line->addWidget(card, 0, Qt::AlignTop);
        }
        line->addStretch();
        grid->addLayout(line);
    };

    models::UserSummary summary;
    summary.text = QStringLiteral("基本信息");
    summary.createTime = clock.nowMs();
    summary.summary = QStringLiteral(
        R"([{"nodeId":31,"icon":"","text":"性别","key":"g","value":"男"},{"nodeId":32,"icon":"","text":"睡眠","key":"s","label":"偶尔失眠","value":"2"}])");
    models::UserQuiz quiz;
    quiz.text = QStringLiteral("PHQ-9 抑郁筛查");
    quiz.createTime = clock.nowMs();
    quiz.results = QStringLiteral(
        R"([{"text":"抑郁程度","score":2,"original":14,"originalTotal":27,"explain":"中度抑郁，建议进一步评估"},{"text":"自杀风险","score":0,"original":0,"originalTotal":3,"explain":"无"}])");
    models::StatRecognizeSimple stat;
    stat.keyword = QStringLiteral("失眠");
    stat.level = 2;
    stat.text = QStringLiteral("最近一周几乎每天都睡不着，凌晨三点还醒着。");
    stat.createTime = clock.nowMs();
    models::UserReport local = report(102, localContents(folder));
    models::UserReport missing = report(102, localContents(folder + QStringLiteral("/gone")));
    missing.text = QStringLiteral("缺少本地数据的报告");
    row({new SummaryCard(summary, [](qint64) {}), new QuizSettleCard(quiz, {300, 10, [] {}}),
         new UserReportCard(local, {255, 10, {}}), new UserReportCard(missing, {255, 10, {}}),
         new StatRecognizeCard(stat)});

    DeviceCard::Params deviceParams;
    deviceParams.clock = &clock;
    models::DeviceInfo ring = device(1, 2001, 1, clock.nowMs() - 3'600'000);
    ring.userName = QStringLiteral("张三");
    ring.remark = QStringLiteral("左手佩戴");
    auto* ringCard = new DeviceCard(ring, deviceParams);
    deviceParams.selected = true;
    auto* bandCard = new DeviceCard(device(2, 0, 2, 0), deviceParams);
    deviceParams.selected = false;
    auto* phoneCard = new DeviceCard(device(4, 2002, 0, clock.nowMs() - 10 * 3'600'000), deviceParams);
    for (DeviceCard* card : {ringCard, bandCard, phoneCard}) {
        card->setFixedWidth(300);
    }
    row({ringCard, bandCard, phoneCard, new DeviceCard(device(5, 2003, 0, 0), deviceParams)});

    NavItemCardOptions item{{}, QStringLiteral("变更")};
    auto* quizCard = new NavQuizItemCard(quizNode(5, 4), item);
    item.selected = true;
    models::NavToolsNodeData tools;
    tools.text = QStringLiteral("呼吸训练");
    tools.contentType = 10;
    tools.minutes = QStringLiteral("3");
    tools.stars = 5;
    auto* toolsCard = new NavToolsItemCard(tools, item);
    row({quizCard, toolsCard, new PlaceholderCard({{}, QStringLiteral("新增")})});

    models::StudioTemplate t;
    t.name = QStringLiteral("预问诊模板");
    t.description = QStringLiteral("门诊前的问诊，自动生成病历摘要");
    t.key = QStringLiteral("tmp-pre-inquiry");
    t.type = 2;
    models::StudioTemplate other = t;
    other.name = QStringLiteral("MDT 会诊");
    other.key = QStringLiteral("tmp-mdt");
    other.type = 11;
    models::StudioDataset d;
    d.name = QStringLiteral("随访问答");
    d.code = QStringLiteral("followup_qa");
    d.type = 30;
    models::StudioAgent a;
    a.name = QStringLiteral("抑郁随访助手");
    a.description = QStringLiteral("每周随访并记录情绪变化");
    a.createTime = clock.nowMs();
    QList<QWidget*> studio{new TemplateCard(t, {}), new TemplateCard(other, {}),
                           new DatasetCard(d, {}, QStringLiteral("添加"), 300), new AgentCard(a, {})};
    for (QWidget* card : {studio[0], studio[1], studio[3]}) {
        card->setFixedWidth(300);
    }
    row({studio[0], studio[1], studio[2], studio[3]});
    grid->addStretch();
    return page;
}

TEST(CardScreens, LightAndDark) {
    test::FakeClock clock;
    QTemporaryDir dir;
    for (const auto brightness : {framework::Brightness::Light, framework::Brightness::Dark}) {
        framework::applyTheme(framework::theme(brightness));
        std::unique_ptr<QWidget> page(gallery(clock, dir.path()));
        page->resize(1600, 1050);
        page->show();
        QTest::qWait(20);
        test::saveScreenshot(*page, brightness == framework::Brightness::Light
                                        ? QStringLiteral("cards_light")
                                        : QStringLiteral("cards_dark"));
        const QStringList missing = test::textsWithoutGlyphs(page.get());
        EXPECT_TRUE(missing.isEmpty()) << missing.join(u'\n').toStdString();
    }
    framework::applyTheme(framework::theme(framework::Brightness::Light));
}

}  // namespace
}  // namespace qd::widgets
