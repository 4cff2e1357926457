#include "framework/core/application.h"
#include "framework/models/paging/page_result.h"
#include "framework/models/user_data/user_project.h"
#include "framework/models/user_data/user_task.h"
#include "framework/ui/theme/theme.h"
#include "framework/ui/theme/theme_style_sheet.h"
#include "framework/ui/widgets/dialogs/confirm_dialogs.h"
#include "models/api/session_api.h"
#include "models/api/subject_api.h"
#include "models/api/task_api.h"
#include "models/api/user_api.h"
#include "models/item/item_records.h"
#include "models/research/research_group.h"
#include "models/research/user_quiz_data_details.h"
#include "models/research/user_session.h"
#include "models/research/user_subject.h"
#include "testing/event_recorder.h"
#include "testing/event_wait.h"
#include "testing/fixed_time_zone.h"
#include "testing/screenshots.h"
#include "widgets/common/quiz_details_widget.h"
#include "widgets/snapshot/research_snapshot.h"
#include "widgets/tests/standin_fixture.h"
#include "widgets/user/bind_subject_panel.h"
#include "widgets/user/user_session_list.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QTest>

namespace qd::widgets {
namespace {

using framework::Brightness;
using framework::Json;
using test::runTask;
using test::waitUntil;

constexpr qint64 kMinute = 60'000;
constexpr qint64 kHour = 60 * kMinute;
constexpr qint64 kDay = 24 * kHour;

// Both themes, each picture named after the view and the theme.
void screenshots(QWidget& view, const QString& name) {
    for (Brightness b : {Brightness::Light, Brightness::Dark}) {
        framework::applyTheme(framework::theme(b));
        QApplication::processEvents();
        test::saveScreenshot(view, name + (b == Brightness::Light ? QStringLiteral("_light") : QStringLiteral("_dark")));
    }
    framework::applyTheme(framework::theme(Brightness::Light));
}

class RecordViews : public test::StandInClients {
public:
    RecordViews() { signIn(kResearcher); }

    test::FixedTimeZone zone{"Asia/Shanghai"};
    std::shared_ptr<models::SessionApi> sessionApi = std::make_shared<models::SessionApi>(dio);
    std::shared_ptr<models::SubjectApi> subjectApi = std::make_shared<models::SubjectApi>(dio);
    std::shared_ptr<models::UserApi> userApi = std::make_shared<models::UserApi>(dio);
    std::shared_ptr<models::TaskApi> taskApi = std::make_shared<models::TaskApi>(dio);
    test::FakeClock clock{QDateTime::currentMSecsSinceEpoch()};
};

// --- The session list ----------------------------------------------------------------------

struct AgeCase {
    qint64 age;
    const char* text;
};

TEST(SessionTimes, RelativeAgesCutToWholeUnits) {
    test::FixedTimeZone zone("Asia/Shanghai");
    const qint64 now = QDateTime(QDate(2024, 3, 20), QTime(12, 0)).toMSecsSinceEpoch();
    const AgeCase cases[] = {{59'000, "刚刚"},           {kMinute, "1 分钟前"},
                             {kHour - 1000, "59 分钟前"}, {kHour, "1 小时前"},
                             {kDay - kMinute, "23 小时前"}, {kDay, "1 天前"},
                             {7 * kDay - kHour, "6 天前"},  {-5 * kMinute, "刚刚"}};
    for (const AgeCase& c : cases) {
        EXPECT_EQ(UserSessionList::formatRelativeTime(now - c.age, now), QString::fromUtf8(c.text)) << c.age;
    }
    const qint64 march7 = QDateTime(QDate(2024, 3, 7), QTime(9, 5)).toMSecsSinceEpoch();
    EXPECT_EQ(UserSessionList::formatRelativeTime(march7, now), QStringLiteral("3/7"));
    EXPECT_EQ(UserSessionList::formatRelativeTime(0, now), QString());
    EXPECT_EQ(UserSessionList::formatDateTime(march7), QStringLiteral("2024-03-07 09:05"));
    EXPECT_EQ(UserSessionList::formatDateTime(0), QString());
}

class SessionListView : public RecordViews {
public:
    std::unique_ptr<UserSessionList> open(int width = 900) {
        auto view = std::make_unique<UserSessionList>(
            1001, -1, sessionApi, 43, [this](const models::UserSession& s) { reported.append(s.id); }, clock);
        view->resize(width, 600);
        view->show();
        EXPECT_TRUE(waitUntil([&] { return view->selected() != nullptr && !view->isLoading(); }, 5000));
        return view;
    }
    QList<qint64> reported;
};

TEST_F(SessionListView, TheFirstPageSelectsTheFirstSessionAndLoadMoreAsksOnce) {
    auto view = open();
    ASSERT_EQ(view->sessions().size(), 20);
    EXPECT_EQ(view->selected()->id, 8001);
    EXPECT_EQ(reported, QList<qint64>{8001});
    EXPECT_FALSE(view->messages().isEmpty());
    ASSERT_NE(view->loadMoreButton(), nullptr);
    const QString page = QStringLiteral("/user/queryUserSessionPage");
    const int before = gateway.requestCount(page);
    view->loadMore();
    view->loadMore();
    ASSERT_TRUE(waitUntil([&] { return !view->isLoading(); }, 5000));
    EXPECT_EQ(gateway.requestCount(page), before + 1);
    EXPECT_EQ(view->sessions().size(), 25);
    EXPECT_FALSE(view->hasMore());
    // A later page never changes the selection.
    EXPECT_EQ(view->selected()->id, 8001);
    screenshots(*view, QStringLiteral("user_session_list"));
}

TEST_F(SessionListView, ARefusedDeleteRollsBackAndReselects) {
    auto view = open();
    gateway.on("GET", QStringLiteral("/user/deleteUserSession/8001"),
               test::RestReply::envelope(403, std::nullopt, QStringLiteral("无权删除")));
    runTask(view->deleteSession(8001));
    EXPECT_EQ(view->sessions().first().id, 8001);
    ASSERT_NE(view->selected(), nullptr);
    EXPECT_EQ(view->selected()->id, 8001);
    // Deleting an unselected session keeps the selection; the stand-in deletes it.
    runTask(view->deleteSession(8003));
    EXPECT_EQ(view->selected()->id, 8001);
    EXPECT_EQ(view->sessions().size(), 19);
    EXPECT_FALSE(runTask(sessionApi->querySessionById(8003)).has_value());
}

TEST_F(SessionListView, DeletingTheSelectedSessionSelectsTheFirstRemainingAtOnce) {
    auto view = open();
    // Asked first; "删除" deletes.
    view->askDelete(8001);
    auto* dialog = view->findChild<framework::ConfirmDialog*>();
    if (dialog == nullptr) {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            dialog = dialog ? dialog : top->findChild<framework::ConfirmDialog*>();
        }
    }
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->type(), framework::DialogType::error);
    screenshots(*dialog->window(), QStringLiteral("user_session_delete"));
    dialog->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return view->sessions().first().id != 8001; }, 5000));
    ASSERT_TRUE(waitUntil([&] { return view->selected() != nullptr; }, 5000));
    EXPECT_EQ(view->selected()->id, 8002);
    EXPECT_EQ(view->sessions().first().id, 8002);
}

TEST_F(SessionListView, ALateSelectionReplyIsDropped) {
    auto view = open();
    // The reply for 8003 comes after the one for 8004, which was chosen later.
    const auto slow = runTask(sessionApi->querySessionById(8003));
    ASSERT_TRUE(slow);
    gateway.on("GET", QStringLiteral("/user/queryUserSession/8003"),
               test::RestReply::envelope(200, framework::toJson(*slow)).delayed(300));
    view->selectSession(8003);
    view->selectSession(8004);
    ASSERT_TRUE(waitUntil([&] { return gateway.requestCount(QStringLiteral("/user/queryUserSession/8003")) == 1; }, 5000));
    QTest::qWait(500);
    ASSERT_NE(view->selected(), nullptr);
    EXPECT_EQ(view->selected()->id, 8004);
    EXPECT_EQ(reported, (QList<qint64>{8001, 8004}));
}

TEST_F(SessionListView, BelowSixHundredTheListIsADropDown) {
    auto view = open(599);
    ASSERT_NE(view->dropDown(), nullptr);
    EXPECT_EQ(view->dropDown()->count(), 20);
    EXPECT_EQ(view->dropDown()->currentData().toLongLong(), 8001);
    EXPECT_EQ(view->loadMoreButton(), nullptr);
    screenshots(*view, QStringLiteral("user_session_list_narrow"));
    view->resize(600, 600);
    QApplication::processEvents();
    EXPECT_EQ(view->dropDown(), nullptr);
    EXPECT_EQ(view->rows().size(), 20);
}

TEST_F(SessionListView, TheHistoryDialogContinuesTheSessionLastChosen) {
    QWidget window;
    window.resize(1280, 800);
    window.show();
    auto task = showSessionHistory(&window, 1001, sessionApi, clock);
    UserSessionList* list = window.findChild<UserSessionList*>();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(waitUntil([&] { return list->selected() != nullptr; }, 5000));
    // A slow reply for an earlier choice must not become what continues.
    const auto slow = runTask(sessionApi->querySessionById(8005));
    gateway.on("GET", QStringLiteral("/user/queryUserSession/8005"),
               test::RestReply::envelope(200, framework::toJson(*slow)).delayed(300));
    list->selectSession(8005);
    list->selectSession(8006);
    ASSERT_TRUE(waitUntil([&] { return list->selected()->id == 8006; }, 5000));
    QTest::qWait(500);
    window.findChild<QAbstractButton*>(QStringLiteral("resumeSession"))->click();
    const auto chosen = runTask(task);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->id, 8006);
}

// --- The answer view -----------------------------------------------------------------------

models::QuizQuestionData question(qint64 nodeId, qint64 type, const char* infoJson) {
    models::QuizQuestionData q;
    q.nodeId = nodeId;
    q.nodeType = type;
    q.text = QStringLiteral("问题");
    q.infoJson = QString::fromUtf8(infoJson);
    return q;
}

TEST(QuizAnswers, TicksWhatEachTypeChose) {
    const char* options = R"({"options":[{"text":"甲"},{"text":"乙"},{"text":"丙"}]})";
    models::UserQuizDataDetails details;
    details.questionList = {question(1, 208, options), question(2, 209, options), question(3, 213, options),
                            question(4, 32, options),  question(5, 209, "[1,2]"),  question(6, 209, options)};
    details.quiz.scores = QString::fromUtf8(R"({
        "a": {"nodeId": 1, "dimId": "", "score": 0, "items": [{"nodeId": 0, "dimId": "", "score": 0, "index": 0},
                                                              {"nodeId": 0, "dimId": "", "score": 0},
                                                              {"nodeId": 0, "dimId": "", "score": 0, "index": 2}]},
        "b": {"nodeId": 2, "dimId": "", "score": 0, "index": 0},
        "b2": {"nodeId": 2, "dimId": "", "score": 0, "index": 1},
        "c": {"nodeId": 3, "dimId": "", "score": 0, "text": "写下的话"},
        "d": {"nodeId": 4, "dimId": "", "score": 0, "index": 0},
        "e": "not an answer",
        "f": {"nodeId": 6, "dimId": "", "score": 0}})");
    const auto views = QuizDetailsWidget::questionViews(details);
    ASSERT_EQ(views.size(), 6);
    EXPECT_EQ(views[0].ticked, (QList<bool>{true, false, true}));
    EXPECT_EQ(views[0].options[2], QStringLiteral("C. 丙"));
    EXPECT_EQ(views[1].ticked, (QList<bool>{false, true, false}));  // the later answer wins
    EXPECT_TRUE(views[2].fillIn);
    EXPECT_TRUE(views[2].options.isEmpty());
    EXPECT_EQ(views[2].answerText, QStringLiteral("写下的话"));
    EXPECT_EQ(views[3].ticked, (QList<bool>{false, false, false}));  // another type: shown unticked
    EXPECT_TRUE(views[4].options.isEmpty());                         // infoJson not an object
    EXPECT_EQ(views[5].ticked, (QList<bool>{false, false, false}));  // single choice without an index
    EXPECT_EQ(views[0].title, QStringLiteral("1. 问题"));

    details.quiz.scores = QStringLiteral("{not json");
    const auto unanswered = QuizDetailsWidget::questionViews(details);
    ASSERT_EQ(unanswered.size(), 6);
    EXPECT_EQ(unanswered[2].answerText, QString());
}

TEST_F(RecordViews, TheAnswerViewShowsTheStandInsAnswersAndAnnouncesItsClose) {
    test::EventRecorder events({QStringLiteral("needRefreshTask")});
    {
        QuizDetailsWidget view(99001, 9900, userApi);
        view.resize(520, 640);
        view.show();
        ASSERT_TRUE(waitUntil([&] { return view.isLoaded(); }, 5000));
        ASSERT_EQ(view.questions().size(), 3);
        EXPECT_EQ(view.questions()[0].ticked, (QList<bool>{true, false, true, false}));
        EXPECT_EQ(view.questions()[1].ticked, (QList<bool>{false, true, false, false}));
        EXPECT_EQ(view.questions()[2].answerText, QStringLiteral("最近工作压力比较大"));
        EXPECT_TRUE(view.submitText().startsWith(QStringLiteral("提交时间：20")));
        screenshots(view, QStringLiteral("quiz_details"));
        EXPECT_TRUE(events.events.isEmpty());
    }
    EXPECT_EQ(events.events.size(), 1);
    // Closed before the reply: still announced, and the late reply changes nothing.
    {
        QuizDetailsWidget view(99001, 9900, userApi);
    }
    EXPECT_EQ(events.events.size(), 2);
    QTest::qWait(200);
}

// --- The binding panel ---------------------------------------------------------------------

class BindingPanel : public RecordViews {
public:
    std::unique_ptr<BindSubjectPanel> open(qint64 clinicalId) {
        auto panel = std::make_unique<BindSubjectPanel>(
            clinicalId, 280, [this](const BindSubjectChoice& choice) { reports.append(choice); }, &controller,
            subjectApi);
        panel->resize(1320, 640);
        panel->show();
        EXPECT_TRUE(waitUntil([&] { return !panel->pageSubjects().isEmpty() && !panel->boundSubjects().isEmpty(); },
                              5000));
        return panel;
    }
    BindSubjectController controller;
    QList<BindSubjectChoice> reports;
};

TEST_F(BindingPanel, ChoosesTheFirstGroupAndMarksTheBoundSubjects) {
    auto panel = open(801);
    ASSERT_FALSE(reports.isEmpty());
    const BindSubjectChoice first = reports.first();
    EXPECT_GE(first.groupId, 1);
    EXPECT_EQ(first.subjectId, -1);
    EXPECT_EQ(first.projectId, panel->currentProjectId());
    EXPECT_TRUE(panel->isOpen(first.projectId));
    EXPECT_EQ(panel->boundSubjects().first().clinicalId.value_or(0), 801);
    EXPECT_NE(panel->findChild<QWidget*>(QStringLiteral("boundCheck")), nullptr);
    // Tapping a subject twice: chosen, then released with its name.
    const models::UserSubject subject = panel->pageSubjects().first();
    panel->tapSubject(subject.id);
    panel->tapSubject(subject.id);
    ASSERT_GE(reports.size(), 3);
    EXPECT_EQ(reports[reports.size() - 2].subjectId, subject.id);
    EXPECT_EQ(reports.last().subjectId, -1);
    EXPECT_EQ(reports.last().subjectName, subject.name);
    EXPECT_GE(panel->pageCount(), 1);
    screenshots(*panel, QStringLiteral("bind_subject_panel"));
}

TEST_F(BindingPanel, AnEarlierSubjectPageArrivingLateIsDropped) {
    auto panel = open(801);
    const qint64 group = panel->currentGroupId();
    const auto slowPage = runTask(subjectApi->querySubjectPage(1, group, {}, -1, false, -1, 21));
    const Json slow = Json{{"page", {{"size", 21}, {"total", 1}, {"current", 1}}},
                           {"result", Json::array({framework::toJson(slowPage.result->first())})}};
    const Json fast = Json{{"page", {{"size", 21}, {"total", 0}, {"current", 1}}}, {"result", Json::array()}};
    gateway.on("POST", QStringLiteral("/workbench/querySubjectPage"),
               test::RestReply::handler([slow, fast](const test::HttpRequest& request) {
                   const Json body = Json::parse(request.body.toStdString());
                   return body["current"] == 1 ? test::RestReply::envelope(200, slow).delayed(300)
                                               : test::RestReply::envelope(200, fast);
               }));
    panel->refreshSubjectPage(1, group);
    panel->refreshSubjectPage(2, group);
    QTest::qWait(600);
    EXPECT_TRUE(panel->pageSubjects().isEmpty());
    EXPECT_EQ(panel->pageCount(), 1);  // total 0 still shows one page
}

TEST_F(BindingPanel, AReportCarriesTheGroupsOwnProject) {
    // A second project beside the sample's, with one group of its own.
    framework::UserProject other;
    other.id = 62;
    other.name = QStringLiteral("失眠干预研究");
    models::ResearchGroup group;
    group.id = 621;
    group.projectId = 62;
    group.name = QStringLiteral("睡眠干预组");
    auto projects = runTask(subjectApi->queryResearchProjectList());
    ASSERT_FALSE(projects.isEmpty());
    Json list = Json::array();
    for (const auto& project : projects) {
        list.push_back(framework::toJson(project));
    }
    list.push_back(framework::toJson(other));
    gateway.on("GET", QStringLiteral("/workbench/queryResearchProjectList"), test::RestReply::envelope(200, list));
    gateway.on("GET", QStringLiteral("/workbench/queryResearchGroups/62"),
               test::RestReply::envelope(200, Json::array({framework::toJson(group)})));
    auto panel = open(801);
    const qint64 first = panel->currentProjectId();
    ASSERT_NE(first, 62);
    panel->tapProject(62);
    ASSERT_TRUE(waitUntil([&] { return panel->findChild<QWidget*>(QStringLiteral("group_621")) != nullptr; }, 5000));
    panel->tapGroup(62, 621);
    EXPECT_EQ(reports.last().projectId, 62);
    EXPECT_EQ(reports.last().groupId, 621);
    // After an enrolment the automatic choice starts from the first project but keeps the group:
    // the report pairs the group with its own project.
    reports.clear();
    controller.notify();
    ASSERT_TRUE(waitUntil([&] { return !reports.isEmpty(); }, 5000));
    EXPECT_EQ(reports.last().groupId, 621);
    EXPECT_EQ(reports.last().projectId, 62);
}

// --- The task snapshot ---------------------------------------------------------------------

framework::UserTask taskOf(int status, qint64 deadline, int type = 1, qint64 finished = 0) {
    framework::UserTask task;
    task.status = status;
    task.deadlineTime = deadline;
    task.type = type;
    task.finishTimer = finished;
    task.createTime = 1;
    return task;
}

TEST(TaskSnapshotTags, FollowStatusDeadlineAndType) {
    const qint64 now = 1'000'000;
    struct Case {
        framework::UserTask task;
        const char* tag;
    } cases[] = {{taskOf(2, now - 1), "已过期"},    {taskOf(2, 0), "待完成"},      {taskOf(1, now + 1), "待完成"},
                 {taskOf(1, 0, 7, 3), "已完成3次"}, {taskOf(3, 0), "已完成"},      {taskOf(4, now + 5), "已过期"},
                 {taskOf(6, 0), "待审核"},          {taskOf(9, 0), "待完成"}};
    for (const Case& c : cases) {
        EXPECT_EQ(TaskSnapshotCard::statusText(c.task, now), QString::fromUtf8(c.tag)) << c.task.status;
    }
    EXPECT_TRUE(TaskSnapshotCard::timeRange(taskOf(2, 0)).endsWith(QStringLiteral(" - 长期有效")));
    EXPECT_TRUE(TaskSnapshotCard::timeRange(taskOf(2, now)).endsWith(QStringLiteral(" 有效")));
}

class Snapshot : public RecordViews {
public:
    TaskResearchScreen::Services services() { return {userApi, taskApi, nullptr, &clock}; }
};

TEST_F(Snapshot, EveryRefreshEventReloadsTwoHundredMillisecondsLater) {
    TaskResearchScreen screen(5001, 711, QStringLiteral("青少年抑郁随访研究"), services());
    screen.resize(599, 800);
    screen.show();
    clock.advance(0);
    ASSERT_TRUE(waitUntil([&] { return !screen.tasks().isEmpty(); }, 5000));
    EXPECT_EQ(screen.loads(), 1);
    EXPECT_TRUE(screen.endsWithBlank());
    screen.resize(600, 800);
    QApplication::processEvents();
    EXPECT_FALSE(screen.endsWithBlank());
    for (int i = 0; i < 3; ++i) {
        framework::Application::emitEvent(QStringLiteral("needRefreshTask"), QString());
        clock.advance(50);
    }
    EXPECT_EQ(screen.loads(), 1);
    clock.advance(200);
    EXPECT_EQ(screen.loads(), 4);
    screenshots(screen, QStringLiteral("task_research_screen"));
}

TEST_F(Snapshot, DeletingAndReleasingGoThroughTheTaskClient) {
    TaskResearchScreen screen(5001, 711, QStringLiteral("青少年抑郁随访研究"), services());
    screen.show();
    clock.advance(0);
    ASSERT_TRUE(waitUntil([&] { return !screen.tasks().isEmpty(); }, 5000));
    const qsizetype count = screen.tasks().size();
    auto first = screen.tasks().first();
    QList<qint64> deleted;
    TaskSnapshotCard card(first, [&](qint64 id) { deleted.append(id); }, {}, clock.nowMs(), taskApi);
    runTask(card.deleteTask());
    EXPECT_EQ(deleted, QList<qint64>{first->id});
    auto waiting = std::make_shared<framework::UserTask>(*screen.tasks().last());
    waiting->status = 6;
    QList<int> statuses;
    TaskSnapshotCard review(waiting, {}, [&](qint64, int status) { statuses.append(status); }, clock.nowMs(), taskApi);
    EXPECT_NE(review.findChild<QWidget*>(QStringLiteral("reviewTask")), nullptr);
    runTask(review.releaseTask());
    EXPECT_EQ(waiting->status, 1);
    EXPECT_EQ(statuses, QList<int>{1});
    EXPECT_EQ(screen.tasks().size(), count);
}

TEST_F(Snapshot, TheHomeTabLoadsAgainWhenShownAgain) {
    int dataTabs = 0;
    ResearchSnapshot snapshot(5001, 711, QStringLiteral("青少年抑郁随访研究"), services(), [&](qint64) {
        ++dataTabs;
        return new QWidget;
    });
    snapshot.resize(420, 800);
    snapshot.show();
    clock.advance(0);
    auto* home = qobject_cast<TaskResearchScreen*>(snapshot.body());
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !home->tasks().isEmpty(); }, 5000));
    screenshots(snapshot, QStringLiteral("research_snapshot"));
    snapshot.bar()->tap(1);
    EXPECT_EQ(snapshot.index(), 1);
    EXPECT_EQ(dataTabs, 1);
    snapshot.bar()->tap(5);  // beyond the tabs: nothing
    EXPECT_EQ(snapshot.index(), 1);
    snapshot.bar()->tap(0);
    auto* again = qobject_cast<TaskResearchScreen*>(snapshot.body());
    ASSERT_NE(again, nullptr);
    clock.advance(0);
    EXPECT_TRUE(waitUntil([&] { return again->loads() == 1 && !again->tasks().isEmpty(); }, 5000));
}

}  // namespace
}  // namespace qd::widgets
