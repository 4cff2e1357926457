#include "client/data/group_task_api.h"
#include "client/data/project_api.h"
#include "client/screens/project/group_screen.h"
#include "client/screens/project/project_screen.h"
#include "framework/config/config.h"
#include "framework/config/endpoints.h"
#include "framework/data/api/auth_api.h"
#include "framework/data/network/dio_client.h"
#include "framework/data/network/network_module.h"
#include "framework/models/account/user_permissions.h"
#include "framework/ui/form/form_state.h"
#include "framework/ui/theme/research_theme.h"
#include "framework/ui/theme/theme_style_sheet.h"
#include "framework/ui/widgets/inputs/form_fields.h"
#include "framework/ui/widgets/inputs/text_editing_controller.h"
#include "framework/ui/widgets/inputs/text_field.h"
#include "framework/core/application.h"
#include "research/models/research_group.h"
#include "research/widgets/research_cards.h"
#include "testing/event_recorder.h"
#include "testing/event_wait.h"
#include "testing/fake_clock.h"
#include "testing/font_coverage.h"
#include "testing/rest_gateway.h"
#include "testing/run_task.h"
#include "testing/screenshots.h"
#include "testing/standin/standin_backend.h"
#include "testing/tests/standin_client.h"
#include "widgets/date/picker/date_range.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace qd::client {
namespace {

using framework::Json;
using test::runTask;

constexpr auto kResearcher = "13800000001";
constexpr auto kTrial = "13800000002";
constexpr auto kAdmin = "13800000005";

// The two list pages over the stand-in's research sample, signed in as one of its accounts.
class ListScreens : public ::testing::Test {
protected:
    ListScreens() : savedRest_(framework::Endpoints::baseUrl) {
        settings.clock = &clock;
        settings.passwordIterations = 1000;
        framework::Endpoints::baseUrl = gateway.baseUrl();
        framework::Config::languageType = 1;
        backend = std::make_unique<test::StandInBackend>(settings, dir.filePath(QStringLiteral("stand-in.json")));
        backend->install(gateway);
    }
    ~ListScreens() override {
        delete projectPage.data();
        delete groupPage.data();
        framework::Endpoints::baseUrl = savedRest_;
    }

    void signInAs(const char* phone) {
        framework::AuthApiSettings apiSettings;
        apiSettings.refreshSignSalt = settings.refreshSignSalt;
        framework::AuthApi auth(dio, apiSettings);
        tokens->token =
            runTask(auth.loginByPwd(QString::fromLatin1(phone), settings.samplePassword, 100, true, {}, {})).token;
        permissions = runTask(auth.queryMyPermission());
    }

    void openProjects() {
        ProjectScreen::Services s;
        s.projectApi = projects;
        const qint64 type = permissions.userInfo.type;
        s.isAdminOrSuper = [type] { return type == 0 || type == 1000; };
        s.isTester = [type] { return type == 500; };
        const auto granted = permissions.permissions;
        s.hasPermission = [granted](const QString& key) { return granted.value(key, false); };
        const qint64 me = permissions.userInfo.userId;
        s.userId = [me] { return me; };
        s.go = [this](const QString& path) { opened << path; };
        s.clock = &clock;
        projectPage = new ProjectScreen(s);
        projectPage->resize(1280, 800);
        projectPage->show();
        ASSERT_TRUE(test::waitUntil([&] { return !projectPage->projects().isEmpty(); }, 3000));
        QTest::qWait(50);
    }

    void openGroups() {
        GroupScreen::Services s;
        s.projectApi = projects;
        s.taskApi = tasks;
        s.today = [] { return QDate(2026, 12, 17); };
        groupPage = new GroupScreen(s);
        groupPage->resize(1280, 800);
        groupPage->show();
        ASSERT_TRUE(test::waitUntil([&] { return !groupPage->taskItems().isEmpty(); }, 3000));
        QTest::qWait(50);
    }

    // The fields of the last redraw (replaced views go later).
    template <class T>
    static QList<T*> shown(QWidget* page) {
        QTest::qWait(1);  // the last redraw's views are shown, the replaced ones gone
        QList<T*> out;
        for (T* widget : page->findChildren<T*>()) {
            if (widget->isVisibleTo(page)) {
                out << widget;
            }
        }
        return out;
    }
    QList<framework::FormTextField*> fields(QWidget* page) const { return shown<framework::FormTextField>(page); }
    QList<framework::FormRadioGroup*> radios(QWidget* page) const { return shown<framework::FormRadioGroup>(page); }
    QAbstractButton* visibleButton(QWidget* page, const QString& name) const {
        QTest::qWait(1);
        for (QAbstractButton* b : page->findChildren<QAbstractButton*>(name)) {
            if (b->isVisibleTo(page)) {
                return b;
            }
        }
        return nullptr;
    }
    QStringList toasts() const {
        QStringList out;
        for (const auto& [name, argument] : toastEvents.events) {
            out << argument.toString();
        }
        return out;
    }
    qsizetype sent(const QString& path) const { return gateway.requests(path).size(); }
    Json lastBody(const QString& path) const { return gateway.requests(path).last().json(); }
    qsizetype editableCards() const {
        qsizetype count = 0;
        for (auto* card : projectPage->body()->findChildren<research::ResearchListCard*>()) {
            count += card->buttons().size() == 2 ? 1 : 0;
        }
        return count;
    }

    QTemporaryDir dir;
    test::FakeClock clock;
    test::StandInSettings settings;
    test::RestGateway gateway;
    std::unique_ptr<test::StandInBackend> backend;
    std::shared_ptr<test::HeldToken> tokens = std::make_shared<test::HeldToken>();
    std::shared_ptr<framework::DioClient> dio = std::make_shared<framework::DioClient>(
        framework::NetworkModule::provideDio(tokens, std::make_shared<test::DiscardedLog>()));
    std::shared_ptr<ProjectApi> projects = std::make_shared<ProjectApi>(dio);
    std::shared_ptr<GroupTaskApi> tasks = std::make_shared<GroupTaskApi>(dio);
    framework::UserPermissions permissions;
    test::EventRecorder toastEvents{{QStringLiteral("toast")}};
    QStringList opened;
    QPointer<ProjectScreen> projectPage;
    QPointer<GroupScreen> groupPage;

private:
    QString savedRest_;
};

// --- Project list ----------------------------------------------------------------------------------

TEST_F(ListScreens, TheAddActionAndTheEditableCardsFollowTheAccount) {
    struct Case {
        const char* phone;
        bool mayAdd;
        qsizetype projects;
        qsizetype editable;
    };
    // Both sample projects were made by the researcher; the trial account only looks.
    for (const Case& c : {Case{kResearcher, true, 2, 2}, Case{kTrial, false, 1, 0}, Case{kAdmin, true, 2, 2}}) {
        delete projectPage.data();
        signInAs(c.phone);
        openProjects();
        EXPECT_EQ(visibleButton(projectPage, QStringLiteral("addProject")) != nullptr, c.mayAdd) << c.phone;
        EXPECT_EQ(projectPage->projects().size(), c.projects) << c.phone;
        EXPECT_EQ(editableCards(), c.editable) << c.phone;
    }
}

TEST_F(ListScreens, TrialWritesAreRefusedByTheBackend) {
    signInAs(kTrial);
    EXPECT_EQ(test::refusalOf(projects->createResearchProject(
                  R"({"name":"新项目","description":"描述","dutyMode":0,"startTime":1,"endTime":2,"language":1})")),
              "无权新增项目");
    EXPECT_EQ(test::refusalOf(projects->updateResearchProject(
                  R"({"id":71,"name":"改名","description":"描述","dutyMode":0,"startTime":1,"endTime":2})")),
              "无权修改该项目");
    EXPECT_EQ(test::refusalOf(projects->changeResearchGroupStatus(711, 0)), "无权修改分组");
    EXPECT_EQ(test::refusalOf(tasks->deleteTaskBoard(951)), "无权修改分组");
}

TEST_F(ListScreens, EditingWithoutPickingDatesSendsTheStoredTimes) {
    signInAs(kResearcher);
    openProjects();
    const framework::UserProject project = projectPage->projects().first();
    projectPage->editProject(project);
    EXPECT_EQ(projectPage->followMode(), project.dutyMode.value_or(0));
    EXPECT_EQ(visibleButton(projectPage, QStringLiteral("addProject")), nullptr)
        << "a holder of project:create who is neither administrator nor tester loses the action while editing";
    fields(projectPage)[0]->input()->setText(QStringLiteral("青少年抑郁随访研究二期"));
    projectPage->submit();
    EXPECT_TRUE(projectPage->isSubmitting());
    EXPECT_FALSE(projectPage->submitButton()->isEnabled()) << "a second press would send again";
    projectPage->submit();
    ASSERT_TRUE(test::waitUntil([&] { return toasts().contains(QStringLiteral("更新成功")); }, 3000));
    ASSERT_EQ(sent("/workbench/updateResearchProject"), 1);
    const Json body = lastBody("/workbench/updateResearchProject");
    EXPECT_EQ(body.at("startTime").get<qint64>(), project.startTime);
    EXPECT_EQ(body.at("endTime").get<qint64>(), project.endTime);
    EXPECT_EQ(body.at("id").get<qint64>(), project.id);
    EXPECT_FALSE(body.contains("language"));
    ASSERT_TRUE(test::waitUntil([&] { return projectPage->projects().first().name == "青少年抑郁随访研究二期"; }, 3000));
    EXPECT_FALSE(projectPage->isEditing());
}

TEST_F(ListScreens, ANewProjectNeedsItsPeriodAndNamesOfTwoToTwentyCharacters) {
    signInAs(kAdmin);
    openProjects();
    projectPage->pressAdd();
    fields(projectPage)[0]->input()->setText(QStringLiteral("新项目"));
    fields(projectPage)[1]->input()->setText(QStringLiteral("一年的随访"));
    projectPage->submit();
    EXPECT_TRUE(toasts().contains(QStringLiteral("请选择时间")));

    projectPage->applyPickedRange(widgets::DateRange(QDateTime(QDate(2027, 1, 1), QTime(15, 0)),
                                                     QDateTime(QDate(2027, 12, 31), QTime(9, 0))));
    for (const QString& name : {QStringLiteral("新"), QString(21, u'名')}) {
        fields(projectPage)[0]->input()->setText(name);
        projectPage->submit();
        EXPECT_EQ(fields(projectPage)[0]->field()->errorText(), "请输入正确的名称") << name.size();
    }
    EXPECT_EQ(sent("/workbench/createResearchProject"), 0);

    fields(projectPage)[0]->input()->setText(QString(20, u'名'));
    projectPage->submit();
    ASSERT_TRUE(test::waitUntil([&] { return toasts().contains(QStringLiteral("新增成功")); }, 3000));
    const Json body = lastBody("/workbench/createResearchProject");
    EXPECT_EQ(body.at("startTime").get<qint64>(), QDateTime(QDate(2027, 1, 1), QTime(0, 0)).toMSecsSinceEpoch());
    EXPECT_EQ(body.at("endTime").get<qint64>(), QDateTime(QDate(2027, 12, 31), QTime(23, 59, 59, 999)).toMSecsSinceEpoch());
    EXPECT_EQ(body.at("language"), 1);
    EXPECT_EQ(body.at("dutyMode"), 0);
    ASSERT_TRUE(test::waitUntil([&] { return projectPage->projects().size() == 3; }, 3000));
}

TEST_F(ListScreens, TheCloseIconStartsTheNextFormAtOpenFollowUp) {
    signInAs(kResearcher);
    openProjects();
    projectPage->editProject(projectPage->projects()[1]);  // 主试随访
    EXPECT_EQ(projectPage->followMode(), 1);
    projectPage->pressAdd();
    EXPECT_EQ(projectPage->followMode(), 1) << "the mode stays after an edit";
    projectPage->closeForm();
    EXPECT_EQ(projectPage->followMode(), 0);
    QTest::qWait(20);
    ASSERT_FALSE(projectPage->body()->findChildren<research::ResearchListCard*>().isEmpty());
    QTest::mouseClick(projectPage->body()->findChildren<research::ResearchListCard*>().first()->buttons().last(),
                      Qt::LeftButton);
    EXPECT_EQ(opened, QStringList{QStringLiteral("/project/detail/71")});
}

TEST_F(ListScreens, EveryLivePageHearsTheAccountSwitch) {
    signInAs(kResearcher);
    openProjects();
    QPointer<ProjectScreen> second = new ProjectScreen([this] {
        ProjectScreen::Services s;
        s.projectApi = projects;
        return s;
    }());
    ASSERT_TRUE(test::waitUntil([&] { return second->projects().size() == 2; }, 3000));
    signInAs(kTrial);
    framework::Application::emitEvent(QStringLiteral("relogin"));
    EXPECT_TRUE(test::waitUntil([&] { return projectPage->projects().size() == 1 && second->projects().size() == 1; }, 3000))
        << "the second page kept the previous account's projects";
    delete second.data();
}

// --- Group page ------------------------------------------------------------------------------------

TEST_F(ListScreens, TheGroupPageListsEveryStatusAndTheFirstGroupsItems) {
    signInAs(kResearcher);
    openGroups();
    EXPECT_EQ(groupPage->groups().size(), 5);
    EXPECT_EQ(lastBody("/workbench/queryResearchTaskGroup").at("status"), -1);
    EXPECT_EQ(groupPage->selectedGroup()->id, 711);
    EXPECT_EQ(groupPage->taskItems().size(), 3);
    EXPECT_EQ(groupPage->groupNameController()->text(), "干预组");

    groupPage->deleteItem(groupPage->taskItems().first().id);
    ASSERT_TRUE(test::waitUntil([&] { return groupPage->taskItems().size() == 2; }, 3000));
    EXPECT_TRUE(toasts().contains(QStringLiteral("删除成功")));
}

TEST_F(ListScreens, SwitchingAGroupWithStatusTwoSendsZeroAndRenamesReload) {
    signInAs(kResearcher);
    runTask(projects->changeResearchGroupStatus(712, 2));
    openGroups();
    groupPage->selectTaskGroup(groupPage->groups()[1]);
    ASSERT_EQ(groupPage->selectedGroup()->status, 2);
    auto* enabled = groupPage->findChild<QCheckBox*>(QStringLiteral("enabled"));
    ASSERT_TRUE(test::waitUntil([&] {
        enabled = nullptr;
        for (auto* box : groupPage->findChildren<QCheckBox*>(QStringLiteral("enabled"))) {
            enabled = box->isVisibleTo(groupPage) ? box : enabled;
        }
        return enabled != nullptr;
    }, 3000));
    QTest::mouseClick(enabled, Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return toasts().contains(QStringLiteral("设置成功")); }, 3000));
    EXPECT_EQ(lastBody("/workbench/changeTaskGroupStatus").dump(), R"({"id":712,"status":0})");
    EXPECT_EQ(groupPage->selectedGroup()->status, 0);

    groupPage->setEditingName(true);
    groupPage->groupNameController()->setText(QStringLiteral("对照二组"));
    groupPage->saveName();
    ASSERT_TRUE(test::waitUntil([&] { return toasts().contains(QStringLiteral("修改成功")); }, 3000));
    EXPECT_FALSE(groupPage->isEditingName());
    ASSERT_TRUE(test::waitUntil([&] { return groupPage->groups()[1].name == "对照二组"; }, 3000));
}

TEST_F(ListScreens, ATrialAccountsSwitchIsRefusedAndChangesNothing) {
    signInAs(kTrial);
    openGroups();
    const research::ResearchGroup before = *groupPage->selectedGroup();
    groupPage->toggleStatus();
    groupPage->makeDefault();
    QTest::qWait(300);
    EXPECT_EQ(groupPage->selectedGroup()->status, before.status);
    EXPECT_FALSE(toasts().contains(QStringLiteral("设置成功")));
}

TEST_F(ListScreens, TheAddingFormNeedsBothChoicesAndSendsOnlyPickedDates) {
    signInAs(kAdmin);
    openGroups();
    groupPage->toggleAdding();
    fields(groupPage)[0]->input()->setText(QStringLiteral("评分任务组"));
    fields(groupPage)[1]->input()->setText(QStringLiteral("入院记录的专家评分"));
    groupPage->submit();
    for (auto* radio : radios(groupPage)) {
        EXPECT_EQ(radio->field()->errorText(), "This field cannot be empty.");
    }
    EXPECT_EQ(sent("/workbench/createResearchGroup"), 0);

    fields(groupPage)[0]->input()->setText(QStringLiteral("评"));
    groupPage->submit();
    EXPECT_EQ(fields(groupPage)[0]->field()->errorText(), "请输入正确的名称");
    fields(groupPage)[0]->input()->setText(QStringLiteral("评分任务组"));

    radios(groupPage)[0]->buttons()->buttons().first()->click();
    radios(groupPage)[1]->buttons()->buttons().at(1)->click();
    groupPage->applyPickedDate(true, QDate(2024, 5, 1));
    EXPECT_EQ(groupPage->startDateText(), "2024-05-01 00:00");
    groupPage->submit();
    EXPECT_FALSE(groupPage->submitButton()->isEnabled());
    ASSERT_TRUE(test::waitUntil([&] { return toasts().contains(QStringLiteral("新增成功")); }, 3000));
    const Json body = lastBody("/workbench/createResearchGroup");
    EXPECT_EQ(body.at("scope"), 1);
    EXPECT_EQ(body.at("type"), 2);
    EXPECT_EQ(body.at("startTime").get<qint64>(), QDateTime(QDate(2024, 5, 1), QTime(0, 0)).toMSecsSinceEpoch());
    EXPECT_FALSE(body.contains("endTime"));
    EXPECT_FALSE(groupPage->isAdding());

    groupPage->toggleAdding();
    EXPECT_TRUE(groupPage->startDateText().isEmpty()) << "a reopened form shows no picked dates";
}

// --- Screenshots ------------------------------------------------------------------------------------

TEST_F(ListScreens, ScreenshotsInBothThemes) {
    signInAs(kResearcher);
    for (const auto& [name, theme] : {std::pair{"light", framework::ResearchTheme::lightTheme()},
                                      std::pair{"dark", framework::ResearchTheme::darkTheme()}}) {
        framework::applyTheme(theme);
        delete projectPage.data();
        delete groupPage.data();
        openProjects();
        QTest::qWait(100);
        test::saveScreenshot(*projectPage, QStringLiteral("project_list_%1").arg(name));
        EXPECT_TRUE(test::textsWithoutGlyphs(projectPage.data()).isEmpty());
        projectPage->editProject(projectPage->projects().first());
        QTest::qWait(100);
        test::saveScreenshot(*projectPage, QStringLiteral("project_list_form_%1").arg(name));
        EXPECT_TRUE(test::textsWithoutGlyphs(projectPage.data()).isEmpty());

        openGroups();
        QTest::qWait(100);
        test::saveScreenshot(*groupPage, QStringLiteral("group_%1").arg(name));
        EXPECT_TRUE(test::textsWithoutGlyphs(groupPage.data()).isEmpty());
        groupPage->toggleAdding();
        QTest::qWait(100);
        test::saveScreenshot(*groupPage, QStringLiteral("group_form_%1").arg(name));
    }
    framework::applyTheme(framework::ResearchTheme::lightTheme());
}

}  // namespace
}  // namespace qd::client
