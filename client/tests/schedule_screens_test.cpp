#include "client/data/project_api.h"
#include "client/data/project_repository.h"
#include "client/data/research_api.h"
#include "client/screens/schedule/group_node_config_widget.h"
#include "client/screens/schedule/plan_card.h"
#include "client/screens/schedule/schedule_config_sub_edit_view.h"
#include "client/screens/schedule/schedule_config_sub_widget.h"
#include "client/screens/schedule/schedule_screen.h"
#include "client/stores/project_store.h"
#include "framework/config/config.h"
#include "framework/config/endpoints.h"
#include "framework/data/api/auth_api.h"
#include "framework/data/network/dio_client.h"
#include "framework/data/network/network_module.h"
#include "framework/data/preferences/shared_preference_helper.h"
#include "framework/ui/theme/research_theme.h"
#include "framework/ui/theme/theme_style_sheet.h"
#include "framework/ui/widgets/buttons/buttons.h"
#include "framework/ui/widgets/dialogs/alert_dialogs.h"
#include "framework/ui/widgets/dialogs/confirm_dialogs.h"
#include "framework/ui/widgets/text/text_label.h"
#include "models/api/subject_api.h"
#include "testing/event_recorder.h"
#include "testing/event_wait.h"
#include "testing/fake_clock.h"
#include "testing/fakes/fake_preferences.h"
#include "testing/fakes/fake_secure_store.h"
#include "testing/font_coverage.h"
#include "testing/rest_gateway.h"
#include "testing/rest_reply.h"
#include "testing/run_task.h"
#include "testing/screenshots.h"
#include "testing/standin/standin_backend.h"
#include "testing/tests/standin_client.h"
#include "widgets/api/ema_api.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace qd::client {
namespace {

using framework::Json;
using test::runTask;

constexpr auto kResearcher = "13800000001";

// The schedule pages over the stand-in's research sample, signed in as its researcher.
class SchedulePages : public ::testing::Test {
protected:
    SchedulePages() : savedRest_(framework::Endpoints::baseUrl) {
        settings.clock = &clock;
        settings.passwordIterations = 1000;
        framework::Endpoints::baseUrl = gateway.baseUrl();
        framework::Config::languageType = 1;
        backend =
            std::make_unique<test::StandInBackend>(settings, dir.filePath(QStringLiteral("stand-in.json")));
        backend->install(gateway);
        framework::AuthApiSettings apiSettings;
        apiSettings.refreshSignSalt = settings.refreshSignSalt;
        framework::AuthApi auth(dio, apiSettings);
        tokens->token = runTask(auth.loginByPwd(QString::fromLatin1(kResearcher), settings.samplePassword,
                                                100, true, {}, {}))
                            .token;
        runTask(preferences->saveDefProj(71));
        runTask(preferences->saveDefGroup(711));
    }
    ~SchedulePages() override {
        for (QWidget* page : pages) {
            delete page;
        }
        framework::Endpoints::baseUrl = savedRest_;
    }

    ScheduleServices services() {
        ScheduleServices s;
        s.researchApi = research;
        s.projectApi = projects;
        s.projectStore = store;
        s.subjectApi = subjects;
        s.preferences = preferences;
        s.emaApi = ema;
        s.push = [this](const QString& path, const QVariant& extra) {
            pushed << qMakePair(path, extra.toMap());
        };
        s.clock = &clock;
        return s;
    }

    template <class T>
    T* show(T* page) {
        pages << page;
        page->resize(1280, 800);
        page->show();
        return page;
    }

    ScheduleScreen* openSchedule() {
        runTask(store->getAllGroups());
        auto* page = show(new ScheduleScreen(services()));
        EXPECT_TRUE(test::waitUntil([&] { return !page->categories().isEmpty(); }, 3000));
        return page;
    }

    ScheduleScreen* openPlans() {
        ScheduleScreen* page = openSchedule();
        page->chooseTab(1);
        EXPECT_TRUE(test::waitUntil([&] { return page->planPage().has_value(); }, 3000));
        settle();
        return page;
    }

    ScheduleConfigSubWidget* openSubjectPlans() {
        ScheduleConfigSubWidget::Inputs inputs;
        inputs.groupId = 711;
        inputs.parentId = 902;
        inputs.navId = 3101;
        inputs.title = QStringLiteral("干预组(每周练习)");
        inputs.navEndTime = clock.nowMs() + 60LL * 86'400'000;
        auto* page = show(new ScheduleConfigSubWidget(inputs, services()));
        EXPECT_TRUE(test::waitUntil([&] { return page->planPage() && !page->categories().isEmpty(); }, 3000));
        settle();
        return page;
    }

    static void settle(int ms = 100) { QTest::qWait(ms); }

    template <class T>
    T* visible(QWidget* root, const QString& name = {}) const {
        QTest::qWait(1);
        T* found = nullptr;
        for (T* widget : root->window()->findChildren<T*>(name)) {
            if (widget->isVisible()) {
                found = widget;
            }
        }
        return found;
    }
    framework::ConfirmDialog* confirmDialog(QWidget* root) const {
        framework::ConfirmDialog* dialog = nullptr;
        test::waitUntil([&] { return (dialog = visible<framework::ConfirmDialog>(root)) != nullptr; }, 3000);
        return dialog;
    }
    QList<PlanCard*> cards(QWidget* page) const {
        QList<PlanCard*> shown;
        for (PlanCard* card : page->findChildren<PlanCard*>()) {
            if (card->isVisibleTo(page)) {
                shown << card;
            }
        }
        return shown;
    }
    // The card of the plan that is test-run (901; 902 leads to its subjects' plans).
    PlanCard* testedCard(QWidget* page) const {
        for (PlanCard* card : cards(page)) {
            if (card->testButton() || card->progressRing()) {
                return card;
            }
        }
        return nullptr;
    }
    bool toasted(const QString& text) const {
        return toastEvents.lines().contains(QStringLiteral("toast=") + text);
    }
    int requestsTo(const QString& path) const { return gateway.requestCount(path); }

    QTemporaryDir dir;
    test::FakeClock clock;
    test::StandInSettings settings;
    test::RestGateway gateway;
    std::unique_ptr<test::StandInBackend> backend;
    std::shared_ptr<test::HeldToken> tokens = std::make_shared<test::HeldToken>();
    std::shared_ptr<framework::DioClient> dio = std::make_shared<framework::DioClient>(
        framework::NetworkModule::provideDio(tokens, std::make_shared<test::DiscardedLog>()));
    std::shared_ptr<ProjectApi> projects = std::make_shared<ProjectApi>(dio);
    std::shared_ptr<ResearchApi> research = std::make_shared<ResearchApi>(dio);
    std::shared_ptr<models::SubjectApi> subjects = std::make_shared<models::SubjectApi>(dio);
    std::shared_ptr<widgets::EmaApi> ema = std::make_shared<widgets::EmaApi>(dio);
    std::shared_ptr<ProjectStore> store =
        std::make_shared<ProjectStore>(std::make_shared<ProjectRepository>(projects), clock);
    test::FakePreferences preferenceStore;
    test::FakeSecureStore secureStore;
    std::shared_ptr<framework::SharedPreferenceHelper> preferences =
        std::make_shared<framework::SharedPreferenceHelper>(preferenceStore, secureStore);
    test::EventRecorder toastEvents{{QStringLiteral("toast")}};
    QList<QPair<QString, QVariantMap>> pushed;
    QList<QPointer<QWidget>> pages;

private:
    QString savedRest_;
};

// --- The plan page ----------------------------------------------------------------------------------

TEST_F(SchedulePages, OpensOnTheRememberedGroupAndListsItsPlans) {
    runTask(preferences->saveDefGroup(712));
    ScheduleScreen* page = openSchedule();
    EXPECT_EQ(page->projectId(), 71);
    EXPECT_EQ(page->groupId(), 712);
    EXPECT_EQ(page->categories().first().text, QStringLiteral("睡眠与情绪"));
    ASSERT_EQ(page->groupItems().size(), 2) << "the switched-off group is not offered";
    EXPECT_EQ(page->groupItems().first().second, QStringLiteral("干预组"));
    EXPECT_EQ(page->navOptions().first().name, QStringLiteral("无"));

    page->chooseGroup(711);
    page->chooseTab(1);
    ASSERT_TRUE(test::waitUntil([&] { return page->planPage() && page->planPage()->total() == 2; }, 3000));
    settle();
    const QList<PlanCard*> shown = cards(page);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(runTask(preferences->defGroup()), 711) << "a listed page is remembered";
    // A refresh keeps the tab and brings its plans up to date.
    const int before = requestsTo(QStringLiteral("/workbench/queryTaskSchedulePage"));
    page->initData();
    ASSERT_TRUE(test::waitUntil(
        [&] { return requestsTo(QStringLiteral("/workbench/queryTaskSchedulePage")) > before; }, 3000));
    EXPECT_EQ(page->currentTab(), 1);
}

TEST_F(SchedulePages, DispatchTakesWholeMinutesOnly) {
    ScheduleScreen* page = openSchedule();
    const framework::NavContentNodeData item = page->categories().first().list.first();
    const QString path = framework::Endpoints::distributeUserGroupTask.path();
    for (const auto& [typed, sent] : {std::pair{"3a", false}, std::pair{"30", true}}) {
        page->openDispatch(item);
        QLineEdit* field = nullptr;
        ASSERT_TRUE(test::waitUntil(
            [&] { return (field = visible<QLineEdit>(page, "validityField")) != nullptr; }, 3000));
        QTest::keyClicks(field, QString::fromLatin1(typed));
        QAbstractButton* once = visible<QAbstractButton>(page, QStringLiteral("dispatchOnce"));
        ASSERT_NE(once, nullptr);
        QTest::mouseClick(once, Qt::LeftButton);
        settle(200);
        if (!sent) {
            EXPECT_TRUE(toasted(QStringLiteral("请输入正确的有效时间")));
            EXPECT_EQ(requestsTo(path), 0);
            EXPECT_NE(visible<QLineEdit>(page, "validityField"), nullptr) << "the dialog stays open";
            QTest::mouseClick(visible<QAbstractButton>(page, QStringLiteral("dispatchCancel")),
                              Qt::LeftButton);
            settle();
        }
    }
    ASSERT_TRUE(test::waitUntil([&] { return toasted(QStringLiteral("发送成功")); }, 3000));
    const Json body = gateway.requests(path).last().json();
    EXPECT_EQ(body["aliveTime"], 1'800'000);
    EXPECT_EQ(body["groupId"], 711);
    EXPECT_EQ(body["parentId"], 3101);
    EXPECT_EQ(body["taskExecuteType"], 1);
    EXPECT_TRUE(backend->research()["tasks"]["5001"].is_array())
        << "the group's subjects got the task";
}

TEST_F(SchedulePages, ASecondTestRunWaitsForTheFirst) {
    const QString path = QStringLiteral("/workbench/runTaskScheduleTest/901");
    const Json logs =
        Json::array({Json{{"anotherDay", false}, {"dateLog", "2024-01-15"}, {"logs", {"**08:00** 下发"}}}});
    gateway.on(path, test::RestReply::envelope(200, logs).delayed(600));
    ScheduleScreen* page = openPlans();
    QAbstractButton* run = testedCard(page)->testButton();
    ASSERT_NE(run, nullptr);
    QTest::mouseClick(run, Qt::LeftButton);
    settle();
    EXPECT_TRUE(page->testRun().pending);
    ASSERT_NE(testedCard(page), nullptr);
    EXPECT_NE(testedCard(page)->progressRing(), nullptr) << "the ring stands in for the button";
    research::TaskSchedule other;
    other.id = 902;
    page->testRun(other);
    EXPECT_TRUE(toasted(QStringLiteral("正在试运行中，请稍后")));
    EXPECT_EQ(requestsTo(QStringLiteral("/workbench/runTaskScheduleTest/902")), 0);
    ASSERT_TRUE(
        test::waitUntil([&] { return visible<framework::CommonAlertDialog>(page) != nullptr; }, 3000));
    EXPECT_FALSE(page->testRun().pending);
    EXPECT_NE(visible<QWidget>(page, QStringLiteral("testRunContent")), nullptr);
}

TEST_F(SchedulePages, AFailedTestRunFreesTheNextOne) {
    const QString path = QStringLiteral("/workbench/runTaskScheduleTest/901");
    gateway.on(path, test::RestReply::envelope(500, std::nullopt, QStringLiteral("服务繁忙")));
    ScheduleScreen* page = openPlans();
    QTest::mouseClick(testedCard(page)->testButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return toasted(QStringLiteral("试运行失败")); }, 3000));
    EXPECT_FALSE(page->testRun().pending);
    settle();
    QTest::mouseClick(testedCard(page)->testButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return requestsTo(path) == 2; }, 3000)) << "the flag was freed";
}

TEST_F(SchedulePages, SubjectPlansOpenOnTheirRoute) {
    backend->changeResearch([](Json& research) {
        for (Json& group : research["groups"]) {
            if (group["id"] == 711) {
                group["subjectNavId"] = 9;
            }
        }
    });
    ScheduleScreen* page = show(new ScheduleScreen(services()));
    runTask(store->getAllGroups());
    page->initData();
    ASSERT_TRUE(test::waitUntil([&] { return page->group() && page->group()->subjectNavId == 9; }, 3000));
    page->chooseTab(1);
    ASSERT_TRUE(test::waitUntil([&] { return page->planPage().has_value(); }, 3000));
    settle();
    QAbstractButton* subjectPlans = cards(page).last()->subjectPlansButton();
    ASSERT_NE(subjectPlans, nullptr) << "plan 902 starts from enrolment";
    QTest::mouseClick(subjectPlans, Qt::LeftButton);
    ASSERT_EQ(pushed.size(), 1);
    EXPECT_EQ(pushed.first().first, QStringLiteral("/schedule/subTask/711/902/11/9"));
    EXPECT_EQ(pushed.first().second.value(QStringLiteral("title")).toString(), QStringLiteral("干预组(902)"));
    research::TaskSchedule plan;
    plan.groupId = 5;
    plan.id = 42;
    EXPECT_EQ(page->subjectPlansRoute(plan), QStringLiteral("/schedule/subTask/5/42/11/9"));
}

TEST_F(SchedulePages, StartingAPlanAsksAndReloads) {
    ScheduleScreen* page = openPlans();
    PlanCard* notStarted = cards(page).last();  // 902, status 0
    ASSERT_NE(notStarted->statusButton(), nullptr);
    QTest::mouseClick(notStarted->statusButton(), Qt::LeftButton);
    framework::ConfirmDialog* dialog = confirmDialog(page);
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return toasted(QStringLiteral("启动成功")); }, 3000));
    ASSERT_TRUE(test::waitUntil([&] { return page->planPage()->result->last().status == 1; }, 3000));
}

TEST_F(SchedulePages, MenuChangesFollowTheGroupsTheyFind) {
    backend->changeResearch([](Json& research) {
        for (Json& group : research["groups"]) {
            if (group["id"] == 712) {
                group["subjectNavId"] = 0;
            }
            if (group["id"] == 711) {
                group["name"] = "正念干预第一阶段实验组";  // ten characters
            }
        }
        Json empty = research["projects"][0];
        empty["id"] = 79;
        empty["name"] = "暂无分组的项目";
        research["projects"].push_back(empty);
        Json member = research["members"][0];
        member["id"] = 899;
        member["projectId"] = 79;
        research["members"].push_back(member);
    });
    runTask(store->getAllProjects());
    ScheduleScreen* page = openSchedule();
    EXPECT_EQ(page->groupItems().first().second, QStringLiteral("正念干预第一阶段...")) << "cut on opening";
    const QString pages = QStringLiteral("/workbench/queryTaskSchedulePage");

    // A group without a subject navigation: no categories, but its plans are asked for.
    int before = requestsTo(pages);
    page->chooseGroup(712);
    ASSERT_TRUE(test::waitUntil([&] { return requestsTo(pages) == before + 1; }, 3000));
    settle();
    EXPECT_TRUE(page->categories().isEmpty());
    EXPECT_EQ(gateway.requests(pages).last().json()["groupId"], 712);

    // A project without groups empties the group menu and the plans.
    page->chooseProject(79);
    settle();
    EXPECT_TRUE(page->groupItems().isEmpty());
    EXPECT_FALSE(page->planPage().has_value());
    EXPECT_TRUE(page->categories().isEmpty());

    // Back to the first project: its first group, whole names in the menu.
    before = requestsTo(pages);
    page->chooseProject(71);
    ASSERT_TRUE(test::waitUntil([&] { return !page->categories().isEmpty(); }, 3000));
    EXPECT_EQ(page->groupId(), 711);
    EXPECT_EQ(page->groupItems().first().second, QStringLiteral("正念干预第一阶段实验组"))
        << "whole after a change";
    EXPECT_GT(requestsTo(pages), before);
}

TEST_F(SchedulePages, ComingBackReloadsThePlansShown) {
    ScheduleScreen* page = openSchedule();
    const QString pages = QStringLiteral("/workbench/queryTaskSchedulePage");
    settle();
    int before = requestsTo(pages);
    page->hide();
    page->show();  // back on "配置": only redrawn
    settle();
    EXPECT_EQ(requestsTo(pages), before);
    page->chooseTab(1);
    ASSERT_TRUE(test::waitUntil([&] { return requestsTo(pages) == before + 1; }, 3000));
    page->refreshSchedulePage(2);
    ASSERT_TRUE(test::waitUntil([&] { return requestsTo(pages) == before + 2; }, 3000));
    page->hide();
    page->show();  // back on "执行": page 1 again
    ASSERT_TRUE(test::waitUntil([&] { return requestsTo(pages) == before + 3; }, 3000));
    EXPECT_EQ(gateway.requests(pages).last().json()["current"], 1);
}

// --- The subjects' plans and their editor ---------------------------------------------------------

TEST_F(SchedulePages, ClosingTheEditorReloadsTheCurrentPage) {
    ScheduleConfigSubWidget* page = openSubjectPlans();
    ASSERT_EQ(page->planPage()->total(), 8);
    const QList<PlanCard*> shown = cards(page);
    ASSERT_EQ(shown.size(), 8);
    const research::TaskSchedule first = page->planPage()->result->first();
    for (const int choose : {0, 1}) {
        if (choose == 1) {
            page->choosePage(1);
            ASSERT_TRUE(test::waitUntil(
                [&] { return page->currentPage() == 2 && page->planPage()->isEmpty(); }, 3000));
        }
        page->editPlan(first);
        ASSERT_TRUE(test::waitUntil([&] { return page->editor() && !page->editor()->isLoading(); }, 3000));
        const int before = requestsTo(QStringLiteral("/workbench/queryTaskSchedulePage"));
        page->closeEditor();
        ASSERT_TRUE(test::waitUntil(
            [&] { return requestsTo(QStringLiteral("/workbench/queryTaskSchedulePage")) == before + 1; },
            3000));
        EXPECT_EQ(
            gateway.requests(QStringLiteral("/workbench/queryTaskSchedulePage")).last().json()["current"],
            choose + 1);
    }
}

TEST_F(SchedulePages, SubjectEditorRefusesLettersAndSavesNumbers) {
    ScheduleConfigSubWidget* page = openSubjectPlans();
    const research::TaskSchedule first = page->planPage()->result->first();
    page->editPlan(first);
    ScheduleConfigSubEditView* editor = nullptr;
    ASSERT_TRUE(test::waitUntil([&] { return (editor = page->editor()) && !editor->isLoading(); }, 3000));
    settle();
    // 902's copies repeat (a loop task): only the days after enrolment are numbers to type.
    QLineEdit* firstDay = editor->field(PushPlanEditorModel::kPlanStartDay);
    ASSERT_NE(firstDay, nullptr);
    firstDay->setText(QStringLiteral("3a"));
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(editor->fieldError(PushPlanEditorModel::kPlanStartDay),
              QStringLiteral("请输入正确的第几天开始下发(天)"));
    EXPECT_EQ(requestsTo(QStringLiteral("/workbench/taskScheduleUpdate")), 0);
    editor->field(PushPlanEditorModel::kPlanStartDay)->setText(QStringLiteral("2"));
    editor->model().form[PushPlanEditorModel::kPlanEndDay] = QStringLiteral("9");
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return toasted(QStringLiteral("保存成功")); }, 3000));
    const auto saved = runTask(research->getTaskSchedule(first.id));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->planStartDay, 2);
}

// --- The group editor -----------------------------------------------------------------------------

TEST_F(SchedulePages, GroupEditorCreatesAPlanAndOffersToStartIt) {
    GroupNodeConfigWidget::Params params;
    params.groupId = 721;
    params.groupName = QStringLiteral("产后早期组");
    params.jsonId = 3103;
    params.groupEndTime = clock.nowMs() + 120LL * 86'400'000;
    params.navCategory.nodeId = 2;
    params.navCategory.text = QStringLiteral("母婴互动");
    params.editPermission = true;
    params.executePermission = true;
    auto* editor = show(new GroupNodeConfigWidget(params, services()));
    ASSERT_TRUE(test::waitUntil([&] { return !editor->isLoading(); }, 3000))
        << "no plan still ends the loading";
    settle();
    EXPECT_EQ(editor->model().status, -1);
    ASSERT_NE(editor->saveButton(), nullptr);
    auto* save = qobject_cast<framework::TextElevatedButton*>(editor->saveButton());
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->label()->text(), QStringLiteral("保存"));
    editor->applyPickedTime(true, QTime(9, 0));
    editor->applyPickedTime(false, QTime(11, 0));
    editor->field(PushPlanEditorModel::kAlive)->setText(QStringLiteral("30"));
    editor->field(PushPlanEditorModel::kTotal)->setText(QStringLiteral("3"));
    editor->field(PushPlanEditorModel::kInterval)->setText(QStringLiteral("41"));
    EXPECT_EQ(editor->summaryLabel()->text(), QStringLiteral("- 总时间(123分钟)超过了可用时间(120分钟)"));
    editor->field(PushPlanEditorModel::kInterval)->setText(QStringLiteral("40"));
    EXPECT_EQ(editor->summaryLabel()->text(), QStringLiteral("- 总时间: 120分钟, 可用时间: 120分钟"));
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    framework::ConfirmDialog* create = confirmDialog(editor);
    ASSERT_NE(create, nullptr);
    QTest::mouseClick(create->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return toasted(QStringLiteral("保存成功")); }, 3000));
    // The new plan is offered for starting.
    framework::ConfirmDialog* start = nullptr;
    ASSERT_TRUE(test::waitUntil(
        [&] { return (start = visible<framework::ConfirmDialog>(editor)) && start != create; }, 3000));
    QTest::mouseClick(start->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return editor->model().status == 1; }, 3000));
    const Json body = gateway.requests(QStringLiteral("/workbench/taskScheduleCreate")).last().json();
    EXPECT_EQ(body["taskConfig"]["intervalTime"], 40 * 60'000);
    EXPECT_EQ(body["taskConfig"]["activeStartTime"], 9 * 3'600'000);
}

// --- Screenshots ------------------------------------------------------------------------------------

TEST_F(SchedulePages, ScreenshotsInBothThemes) {
    for (const auto& [name, theme] : {std::pair{"light", framework::ResearchTheme::lightTheme()},
                                      std::pair{"dark", framework::ResearchTheme::darkTheme()}}) {
        framework::applyTheme(theme);
        ScheduleScreen* page = openSchedule();
        settle(150);
        test::saveScreenshot(*page, QStringLiteral("schedule_config_%1").arg(name));
        EXPECT_TRUE(test::textsWithoutGlyphs(page).isEmpty())
            << test::textsWithoutGlyphs(page).join(u',').toStdString();

        page->chooseTab(1);
        ASSERT_TRUE(test::waitUntil([&] { return page->planPage().has_value(); }, 3000));
        settle(150);
        test::saveScreenshot(*page, QStringLiteral("schedule_plans_%1").arg(name));
        EXPECT_TRUE(test::textsWithoutGlyphs(page).isEmpty());

        page->chooseTab(0);
        page->openNodeConfig(page->categories().first());
        GroupNodeConfigWidget* editor = nullptr;
        ASSERT_TRUE(test::waitUntil(
            [&] { return (editor = visible<GroupNodeConfigWidget>(page)) && !editor->isLoading(); }, 3000));
        editor->toggleSubjects();
        ASSERT_TRUE(test::waitUntil([&] { return editor->subjectPage().has_value(); }, 3000));
        settle(150);
        test::saveScreenshot(*page, QStringLiteral("schedule_group_editor_%1").arg(name));
        EXPECT_TRUE(test::textsWithoutGlyphs(page).isEmpty());

        ScheduleConfigSubWidget* list = openSubjectPlans();
        settle(150);
        test::saveScreenshot(*list, QStringLiteral("schedule_subject_plans_%1").arg(name));
        EXPECT_TRUE(test::textsWithoutGlyphs(list).isEmpty());
        delete page;
        delete list;
    }
    framework::applyTheme(framework::ResearchTheme::lightTheme());
}

}  // namespace
}  // namespace qd::client
