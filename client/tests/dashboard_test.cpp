#include "client/screens/dashboard/dashboard.h"
#include "client/data/research_api.h"
#include "client/routes/kivo_chat_launch_args.h"
#include "client/screens/dashboard/kivo_entry_placeholder.h"
#include "client/screens/dashboard/record_lines_chart.h"
#include "client/tests/standin_client_session.h"
#include "framework/config/config.h"
#include "framework/config/endpoints.h"
#include "framework/data/api/auth_api.h"
#include "framework/data/network/dio_client.h"
#include "framework/data/network/network_module.h"
#include "framework/ui/theme/research_theme.h"
#include "framework/ui/theme/theme_style_sheet.h"
#include "framework/ui/widgets/dialogs/modal_overlay.h"
#include "models/api/subject_api.h"
#include "models/research/user_session.h"
#include "models/research/user_subject.h"
#include "testing/config_snapshot.h"
#include "testing/event_recorder.h"
#include "testing/event_wait.h"
#include "testing/fake_clock.h"
#include "testing/font_coverage.h"
#include "testing/rest_gateway.h"
#include "testing/rest_reply.h"
#include "testing/run_task.h"
#include "testing/screenshots.h"
#include "testing/standin/standin_backend.h"
#include "testing/tests/standin_client.h"

#include <gtest/gtest.h>

#include <QCategoryAxis>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QValueAxis>

namespace qd::client {
namespace {

using framework::Json;
using test::runTask;

constexpr auto kResearcher = "13800000001";

Json lineOf(std::initializer_list<qint64> counts) {
    Json line = Json::array();
    qint64 index = 0;
    for (const qint64 count : counts) {
        line.push_back({{"index", index},
                        {"date", QStringLiteral("12-%1").arg(10 + index).toStdString()},
                        {"count", count}});
        ++index;
    }
    return line;
}

// The dashboard over the stand-in's research sample, signed in as the sample researcher.
class DashboardPage : public ::testing::Test {
protected:
    DashboardPage() {
        framework::Config::languageType = 1;
        framework::Config::isInternal = false;
        framework::Config::isInternalDemo = false;
        standIn.signIn(QString::fromLatin1(kResearcher));
    }
    ~DashboardPage() override { delete page.data(); }

    Dashboard::Services services() {
        Dashboard::Services s;
        s.researchApi = research;
        s.subjectApi = subjects;
        s.setCurrentSubject = [this](const models::UserSubject& subject) { current = subject; };
        s.push = [this](const QString& path, const QVariant& extra) { pushed.append({path, extra}); };
        s.userId = [] { return qint64(1001); };
        s.firstKivoId = [this] { return kivo; };
        s.switchNetwork = [this](QWidget*) { ++switches; };
        return s;
    }

    // Opens the page and waits until the figures and both lists are in (or the figures failed).
    void open(bool expectLists = true) {
        page = new Dashboard(services());
        page->resize(1100, 900);
        page->show();
        if (expectLists) {
            ASSERT_TRUE(test::waitUntil(
                [&] { return page->recentAnswers().has_value() && page->recentEntries().has_value(); },
                5000));
        } else {
            ASSERT_TRUE(test::waitUntil([&] { return page->statistic().has_value(); }, 5000));
        }
        QTest::qWait(20);
    }

    // Figures of group 711 with the two lines given.
    void scriptStatistic(const Json& quiz, const Json& summary) {
        research::ResearchStatistic figures;
        figures.projectCount = 1;
        figures.groupIds = {711};
        Json reply = framework::toJson(figures);
        reply["quizLineItems"] = quiz;
        reply["summaryLineItems"] = summary;
        gateway.on("GET", QStringLiteral("/workbench/researchStatistic/1"),
                   test::RestReply::envelope(200, reply));
    }

    QStringList toasts() const {
        QStringList out;
        for (const auto& [name, argument] : toastEvents.events) {
            out << argument.toString();
        }
        return out;
    }
    Json lastBody(const QString& path) const { return gateway.requests(path).last().json(); }

    test::ConfigSnapshot config;
    test::FakeClock clock;
    test::SignedInStandIn standIn{clock};
    test::RestGateway& gateway = standIn.gateway;
    std::shared_ptr<ResearchApi> research = std::make_shared<ResearchApi>(standIn.dio);
    std::shared_ptr<models::SubjectApi> subjects = std::make_shared<models::SubjectApi>(standIn.dio);
    test::EventRecorder toastEvents{{QStringLiteral("toast")}};
    std::optional<models::UserSubject> current;
    QList<std::pair<QString, QVariant>> pushed;
    std::optional<QString> kivo;
    int switches = 0;
    QPointer<Dashboard> page;
};

TEST_F(DashboardPage, CountsTheCallersProjectsAndListsTheirLatestRecords) {
    open();
    const research::ResearchStatistic figures = *page->statistic();
    EXPECT_EQ(figures.projectCount, 2);
    EXPECT_EQ(figures.groupCount, 5);
    EXPECT_EQ(figures.subjectCount, 30);
    EXPECT_GT(figures.quizCount, 0);
    const QList<std::pair<QString, QString>> expected{
        {"科研项目", "2"},
        {"项目分组", "5"},
        {"入组被试", "30"},
        {"问卷填答", QString::number(figures.quizCount)},
        {"数据录入", QString::number(figures.summaryCount)},
    };
    EXPECT_EQ(page->counters(), expected);

    for (const char* path : {"/workbench/querySubjectQuizPage", "/workbench/querySubjectSummaryPage"}) {
        const Json body = lastBody(QString::fromLatin1(path));
        EXPECT_EQ(body.at("current"), 1) << path;
        EXPECT_EQ(body.at("size"), 10) << path;
        EXPECT_EQ(body.at("groupIds"), Json({711, 712, 713, 721, 722})) << path;
    }
    EXPECT_EQ(page->recentAnswers()->result->size(), 10);
    EXPECT_EQ(page->recentEntries()->result->size(), 10);
    ASSERT_EQ(figures.quizLineItems.size(), 7);
    EXPECT_EQ(figures.quizLineItems.last().date,
              QDateTime::fromMSecsSinceEpoch(clock.nowMs()).toString("MM-dd"));
    ASSERT_NE(page->chart(), nullptr) << "both sample lines have points";
}

TEST_F(DashboardPage, AnEditionWithoutGroupsAsksBothPagesForGroupMinusTwo) {
    framework::Config::languageType = 2;
    gateway.clearRequests();
    page = new Dashboard(services());
    page->show();
    ASSERT_TRUE(test::waitUntil([&] { return page->recentAnswers() && page->recentEntries(); }, 5000));
    EXPECT_TRUE(page->statistic()->groupIds.isEmpty());
    EXPECT_EQ(page->pageGroups(), QList<qint64>{-2});
    for (const char* path : {"/workbench/querySubjectQuizPage", "/workbench/querySubjectSummaryPage"}) {
        EXPECT_EQ(lastBody(QString::fromLatin1(path)).at("groupIds"), Json({-2})) << path;
    }
    EXPECT_TRUE(page->recentAnswers()->isEmpty());
    EXPECT_EQ(page->counters().first().second, "0");
    EXPECT_EQ(gateway.requests("/workbench/researchStatistic/2").size(), 1);
}

TEST_F(DashboardPage, FailuresLeaveZerosAndEmptyLists) {
    gateway.on("GET", QStringLiteral("/workbench/researchStatistic/1"),
               test::RestReply::envelope(500, std::nullopt, QStringLiteral("服务异常")));
    gateway.clearRequests();
    page = new Dashboard(services());
    page->show();
    ASSERT_TRUE(
        test::waitUntil([&] { return gateway.requestCount("/workbench/researchStatistic/1") == 1; }, 3000));
    QTest::qWait(100);
    EXPECT_FALSE(page->statistic().has_value());
    EXPECT_EQ(page->counters().last().second, "0");
    EXPECT_EQ(page->chart(), nullptr);
    EXPECT_EQ(gateway.requestCount("/workbench/querySubjectQuizPage"), 0) << "no figures, no lists";
    EXPECT_NE(page->findChild<QWidget*>(QStringLiteral("emptyTip")), nullptr);

    // With the figures back, a failing answer page leaves only its own list empty.
    delete page.data();
    gateway.removeRoutes(QStringLiteral("/workbench/researchStatistic/1"));
    gateway.on("POST", QStringLiteral("/workbench/querySubjectQuizPage"),
               test::RestReply::envelope(500, std::nullopt, QStringLiteral("服务异常")));
    page = new Dashboard(services());
    page->show();
    ASSERT_TRUE(test::waitUntil([&] { return page->recentEntries().has_value(); }, 5000));
    QTest::qWait(100);
    EXPECT_FALSE(page->recentAnswers().has_value());
    EXPECT_EQ(page->counters().first().second, "2");
}

TEST_F(DashboardPage, AReplyAfterThePageHasGoneIsDropped) {
    page = new Dashboard(services());
    page->show();
    ASSERT_TRUE(
        test::waitUntil([&] { return gateway.requestCount("/workbench/researchStatistic/1") == 1; }, 3000));
    delete page.data();
    models::UserQuizSimple answer;
    answer.twinId = 5001;
    page = new Dashboard(services());
    page->openAnswer(answer);
    delete page.data();
    QTest::qWait(300);
    EXPECT_FALSE(current.has_value());
    EXPECT_TRUE(pushed.isEmpty());
}

TEST_F(DashboardPage, TheChartNeedsBothLines) {
    struct Case {
        const char* name;
        Json quiz;
        Json summary;
        bool chart;
    };
    const Case cases[] = {
        {"both", lineOf({1, 2}), lineOf({3}), true},
        {"answers only", lineOf({1, 2}), Json::array(), false},
        {"entries only", Json::array(), lineOf({4}), false},
        {"neither", Json::array(), Json::array(), false},
    };
    for (const Case& c : cases) {
        delete page.data();
        scriptStatistic(c.quiz, c.summary);
        open();
        EXPECT_EQ(page->chart() != nullptr, c.chart) << c.name;
    }
}

TEST_F(DashboardPage, TheChartScalesToTheLargestCountAndLabelsTheFirstLinesDays) {
    scriptStatistic(lineOf({0, 12, 3}), lineOf({5, 0, 7, 1, 2, 9, 4}));
    open();
    RecordLinesChart* chart = page->chart();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->axisY()->max(), 17);
    EXPECT_EQ(chart->axisY()->min(), 0);
    EXPECT_EQ(chart->axisY()->tickInterval(), 5);
    EXPECT_EQ(chart->axisY()->tickAnchor(), 0);
    EXPECT_EQ(RecordLinesChart::leftLabelValues(17), (QList<qint64>{0, 5, 10, 15}));
    EXPECT_EQ(chart->axisX()->max(), 6);
    EXPECT_EQ(chart->axisX()->categoriesLabels(), (QStringList{"12-10", "12-11", "12-12"}))
        << "only the first line's three days are labelled";
    EXPECT_EQ(chart->axisX()->endValue("12-12"), 2);
    EXPECT_EQ(RecordLinesChart::axisTop({}, {}), 5);
    EXPECT_EQ(chart->tipText(1, 9.0), "卡片录入: 9");
}

TEST_F(DashboardPage, AChevronOpensTheRecordsSubjectOrExplainsWhyNot) {
    open();
    const models::UserQuizSimple answer = page->recentAnswers()->result->first();
    ASSERT_GT(answer.twinId, 0);
    page->openAnswer(answer);
    ASSERT_TRUE(test::waitUntil([&] { return !pushed.isEmpty(); }, 3000));
    ASSERT_TRUE(current.has_value());
    EXPECT_EQ(current->id, answer.twinId);
    EXPECT_EQ(current->name, answer.twinName.value_or(QString()));
    EXPECT_EQ(pushed.last().first, "/subject/detail");

    const models::UserSummarySimple entry = page->recentEntries()->result->first();
    ASSERT_TRUE(entry.archiveId.has_value());
    pushed.clear();
    page->openEntry(entry);
    ASSERT_TRUE(test::waitUntil([&] { return !pushed.isEmpty(); }, 3000));
    EXPECT_EQ(current->id, *entry.archiveId);

    models::UserQuizSimple notEnrolled = answer;
    notEnrolled.twinId = 0;
    models::UserSummarySimple noArchive = entry;
    noArchive.archiveId.reset();
    pushed.clear();
    page->openAnswer(notEnrolled);
    page->openEntry(noArchive);
    QTest::qWait(50);
    EXPECT_TRUE(pushed.isEmpty());
    EXPECT_EQ(toasts(), (QStringList{"无法查看未入组数据", "无法查看未入组数据"}));

    // A subject of a project the caller is no member of opens nothing.
    models::UserQuizSimple foreign = answer;
    foreign.twinId = 4901;
    page->openAnswer(foreign);
    QTest::qWait(100);
    EXPECT_TRUE(pushed.isEmpty());
}

TEST_F(DashboardPage, MoreOpensTheFullLists) {
    open();
    for (const auto& [name, route] : {std::pair{"answersHeader", "/dashboard/userdata/1"},
                                      std::pair{"entriesHeader", "/dashboard/userdata/2"}}) {
        auto* header = page->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(header, nullptr) << name;
        header->findChild<QPushButton*>(QStringLiteral("sectionMore"))->click();
        EXPECT_EQ(pushed.last().first, route);
    }
}

TEST_F(DashboardPage, TheVersionMenuNamesTheNetworkAndOnlySwitchesIt) {
    struct Case {
        bool internal;
        bool demo;
        const char* text;
    };
    for (const Case& c : {Case{false, false, "版本: 外网"}, Case{false, true, "版本: 外网"},
                          Case{true, false, "版本: 内网"}, Case{true, true, "版本: 院内模拟"}}) {
        framework::Config::isInternal = c.internal;
        framework::Config::isInternalDemo = c.demo;
        EXPECT_EQ(Dashboard::versionText(), c.text);
    }
    framework::Config::isInternal = false;
    framework::Config::isInternalDemo = false;
    open(false);
    const QList<Dashboard::MenuItem> items = page->versionMenuItems();
    ASSERT_EQ(items.size(), 2) << "no item for a page that does not exist, whatever the account type";
    EXPECT_EQ(items[0].text, "版本: 外网");
    EXPECT_FALSE(items[0].enabled);
    EXPECT_EQ(items[1].text, "切换网络环境");
    page->chooseVersionMenuItem(QString());
    EXPECT_EQ(switches, 0);
    page->chooseVersionMenuItem(QStringLiteral("switch_network"));
    EXPECT_EQ(switches, 1);
    EXPECT_TRUE(pushed.isEmpty());
}

TEST_F(DashboardPage, TheAssistantOpensWithTheTrimmedPromptOrResumesItsLatestConversation) {
    open(false);
    page->openResearchKivoChat(QStringLiteral("  整理本周的问卷  "));
    EXPECT_TRUE(pushed.isEmpty());
    EXPECT_EQ(toasts(), QStringList{"暂无可用科研助理，请先创建或初始化助理"}) << "no assistant store";

    kivo = QStringLiteral("7");
    page->openResearchKivoChat(QStringLiteral("  整理本周的问卷  "));
    ASSERT_EQ(pushed.size(), 1);
    EXPECT_EQ(pushed[0].first, "/kivos/7/chat");
    auto args = pushed[0].second.value<KivoChatLaunchArgs>();
    EXPECT_EQ(args.initialPrompt, "整理本周的问卷");
    EXPECT_FALSE(args.resumeLatest);
    EXPECT_EQ(args.returnRoute, "/dashboard");

    page->openResearchKivoChat(QStringLiteral(" \t "), QStringLiteral("9"));
    EXPECT_EQ(pushed[1].first, "/kivos/9/chat") << "the chosen assistant wins";
    args = pushed[1].second.value<KivoChatLaunchArgs>();
    EXPECT_FALSE(args.initialPrompt.has_value());
    EXPECT_TRUE(args.resumeLatest);

    auto* entry = page->findChild<KivoEntryPlaceholder*>();
    ASSERT_NE(entry, nullptr);
    entry->input()->setText(QStringLiteral(" 你好 "));
    entry->sendButton()->click();
    EXPECT_EQ(pushed.last().second.value<KivoChatLaunchArgs>().initialPrompt, "你好");
    EXPECT_TRUE(entry->input()->text().isEmpty());
}

TEST_F(DashboardPage, HistoryContinuesOnlyAChosenSession) {
    open(false);
    kivo = QStringLiteral("7");
    page->openResearchKivoHistory();
    QTest::qWait(20);
    auto* resume = page->window()->findChild<QPushButton*>(QStringLiteral("resumeSession"));
    ASSERT_NE(resume, nullptr);
    resume->click();
    QTest::qWait(20);
    EXPECT_EQ(toasts(), QStringList{"请选择一个历史会话"}) << "nothing loaded yet";
    EXPECT_TRUE(pushed.isEmpty());
    EXPECT_TRUE(framework::ModalOverlay::openOver(page).isEmpty());

    delete page.data();
    Dashboard::Services s = services();
    s.sessionList = [](qint64 userId,
                       std::function<void(const models::UserSession&)> onSelected) -> QWidget* {
        EXPECT_EQ(userId, 1001);
        models::UserSession session;
        session.detail = QStringLiteral(R"({"uuid":"s-42"})");
        onSelected(session);
        return new QWidget;
    };
    page = new Dashboard(s);
    page->show();
    page->openResearchKivoHistory();
    QTest::qWait(20);
    page->window()->findChild<QPushButton*>(QStringLiteral("resumeSession"))->click();
    ASSERT_EQ(pushed.size(), 1);
    EXPECT_EQ(pushed[0].first, "/kivos/7/chat");
    const auto args = pushed[0].second.value<KivoChatLaunchArgs>();
    EXPECT_EQ(args.sessionUuid, "s-42");
    EXPECT_FALSE(args.resumeLatest);
}

TEST(DashboardSessions, TheUuidComesFromTheSessionOrItsDetail) {
    struct Case {
        const char* name;
        const char* uuid;
        const char* detail;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"own uuid", "u-1", R"({"uuid":"d-1"})", QStringLiteral("u-1")},
        {"detail uuid", "", R"({"uuid":"d-1","other":1})", QStringLiteral("d-1")},
        {"empty detail", "", "", std::nullopt},
        {"detail not JSON", "", "uuid=d-1", std::nullopt},
        {"detail not an object", "", R"(["d-1"])", std::nullopt},
        {"uuid not a text", "", R"({"uuid":42})", std::nullopt},
        {"no uuid", "", R"({"id":"d-1"})", std::nullopt},
    };
    for (const Case& c : cases) {
        models::UserSession session;
        session.uuid = QString::fromUtf8(c.uuid);
        session.detail = QString::fromUtf8(c.detail);
        EXPECT_EQ(Dashboard::extractUuidFromSession(session), c.expected) << c.name;
    }
}

TEST_F(DashboardPage, ScreenshotsWithDataAndEmptyInBothThemes) {
    for (const auto& [theme, name] : {std::pair{framework::ResearchTheme::lightTheme(), "light"},
                                      std::pair{framework::ResearchTheme::darkTheme(), "dark"}}) {
        framework::applyTheme(theme);
        framework::Config::languageType = 1;
        delete page.data();
        open();
        page->resize(1080, 1400);
        // The chart comes with the figures, which may follow the lists; its lines then grow in
        // over 250 ms.
        ASSERT_TRUE(test::waitUntil([&] { return page->chart() != nullptr; }, 5000));
        QTest::qWait(400);
        test::saveScreenshot(*page, QStringLiteral("dashboard_%1").arg(name));
        EXPECT_TRUE(test::textsWithoutGlyphs(page).isEmpty())
            << test::textsWithoutGlyphs(page).join(u'|').toStdString();

        framework::Config::languageType = 2;
        delete page.data();
        open();
        page->resize(1080, 1000);
        QTest::qWait(100);
        test::saveScreenshot(*page, QStringLiteral("dashboard_empty_%1").arg(name));
    }
    framework::applyTheme(framework::ResearchTheme::lightTheme());
}

}  // namespace
}  // namespace qd::client
