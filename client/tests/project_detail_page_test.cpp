#include "client/data/item_api.h"
#include "client/data/project_api.h"
#include "client/data/project_repository.h"
#include "client/screens/project/project_detail_widget.h"
#include "client/stores/project_store.h"
#include "framework/config/config.h"
#include "framework/config/endpoints.h"
#include "framework/data/network/dio_client.h"
#include "framework/data/network/http_client.h"
#include "framework/models/account/user_info.h"
#include "framework/ui/form/form_state.h"
#include "framework/ui/theme/research_theme.h"
#include "framework/ui/theme/theme_style_sheet.h"
#include "framework/ui/widgets/containers/empty.h"
#include "framework/ui/widgets/dialogs/confirm_dialogs.h"
#include "framework/ui/widgets/inputs/form_fields.h"
#include "framework/ui/widgets/inputs/tag_input.h"
#include "framework/ui/widgets/inputs/text_field.h"
#include "framework/ui/widgets/text/text_label.h"
#include "models/api/user_api.h"
#include "research/models/research_group.h"
#include "research/widgets/research_cards.h"
#include "testing/config_snapshot.h"
#include "testing/event_recorder.h"
#include "testing/event_wait.h"
#include "testing/fake_clock.h"
#include "testing/fixed_time_zone.h"
#include "testing/font_coverage.h"
#include "testing/rest_client_fakes.h"
#include "testing/rest_gateway.h"
#include "testing/screenshots.h"
#include "widgets/date/picker/date_range.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace qd::client {
namespace {

using framework::Json;
using research::ResearchGroup;
using test::RestReply;

constexpr qint64 kDayMs = 86'400'000;
constexpr qint64 kProjectId = 71;

Json group(qint64 id, const char* name, qint64 subjectNavId, qint64 researchNavId, qint64 status = 1,
           const char* tags = "抑郁,青少年") {
    ResearchGroup g;
    g.id = id;
    g.projectId = kProjectId;
    g.name = QString::fromUtf8(name);
    g.description = QStringLiteral("每周一次正念练习");
    g.status = status;
    g.scope = 1;
    g.type = 3;
    g.subjectNavId = subjectNavId;
    g.researchNavId = researchNavId;
    g.startTime = test::FakeClock::kDefaultStartMs - 10 * kDayMs;
    g.endTime = test::FakeClock::kDefaultStartMs + 90 * kDayMs;
    g.subjectTags = QString::fromUtf8(tags);
    g.numPrefix = QStringLiteral("MDD");
    g.autoNum = true;
    g.phases = QStringLiteral("0W,2W,1M");
    return framework::toJson(g);
}

Json detail(Json groups, qint64 endTime = test::FakeClock::kDefaultStartMs + 200 * kDayMs) {
    return Json{{"id", kProjectId},
                {"name", "青少年抑郁随访研究"},
                {"description", "3 个月随访"},
                {"dutyMode", 0},
                {"researchGroup", std::move(groups)},
                {"startTime", test::FakeClock::kDefaultStartMs - 30 * kDayMs},
                {"endTime", endTime}};
}

Json node(qint64 id, const char* text) {
    return Json{{"nodeId", id}, {"fixedNodeId", id}, {"nodeType", 2}, {"text", text}, {"img", ""}, {"navType", 11},
                {"modeType", 0}, {"contentType", 5}, {"minutes", "5"}, {"stars", 0}, {"jsonId", id * 10}};
}

Json categories(const char* first) {
    return Json::array({Json{{"nodeId", 1}, {"text", first}, {"index", 0}, {"nodeType", 1},
                             {"list", Json::array({node(11, "PHQ-9 抑郁筛查"), node(12, "GAD-7 焦虑量表")})},
                             {"showList", Json::array()}},
                        Json{{"nodeId", 2}, {"text", "母婴互动"}, {"index", 1}, {"nodeType", 1}, {"list", Json::array()},
                             {"showList", Json::array()}}});
}

Json member(qint64 id, qint64 userId, const char* name, const char* phone) {
    return Json{{"id", id}, {"userId", userId}, {"projectId", kProjectId}, {"userName", name}, {"phone", phone},
                {"createTime", test::FakeClock::kDefaultStartMs - 5 * kDayMs}};
}

Json account(qint64 userId, const char* name, std::optional<const char*> phone) {
    framework::UserInfo user;
    user.userId = userId;
    user.nickName = QString::fromUtf8(name);
    user.type = 100;
    user.status = 1;
    if (phone) {
        user.phoneNumber = QString::fromUtf8(*phone);
    }
    user.createTime = test::FakeClock::kDefaultStartMs - 40 * kDayMs;
    return framework::toJson(user);
}

class ProjectDetailPage : public ::testing::Test {
protected:
    ProjectDetailPage() {
        framework::Endpoints::baseUrl = gateway.baseUrl();
        framework::Config::isInternal = true;
        gateway.on("/workbench/queryResearchProjectDetail",
                   RestReply::envelope(200, detail(Json::array({group(711, "干预组", 3101, 3201),
                                                                group(712, "对照组", 3102, -1, 2),
                                                                group(713, "预实验组", 0, -1, 0)}))));
        gateway.on("/workbench/queryResearchSchedule/3101", RestReply::envelope(200, categories("入组评估")));
        gateway.on("/workbench/queryResearchSchedule/3201", RestReply::envelope(200, categories("医生评估")));
        gateway.on("/workbench/queryResearchSchedule/3102", RestReply::envelope(200, categories("睡眠与情绪")));
        gateway.on("GET", "/workbench/queryResearchMembers/71",
                   RestReply::envelope(200, Json::array({member(801, 1001, "林研究员", "13800000001"),
                                                         member(802, 1002, "试用研究员", "13800000002"),
                                                         member(803, 1006, "周医生", "13800000006")})));
        gateway.on("/user/queryUserList",
                   RestReply::envelope(200, Json::array({account(1001, "林研究员", "13800000001"),
                                                         account(1010, "张三", "13900000001"),
                                                         account(1011, "AB研究员", std::nullopt),
                                                         account(1012, "无名氏", "13900000002"),
                                                         account(1013, "李四", "")})));
        gateway.on("GET", "/item/queryNavSimpleList/11",
                   RestReply::envelope(200, Json::array({{{"id", 3101}, {"name", "青少年情绪评估套餐"}, {"img", ""}},
                                                         {{"id", 3102}, {"name", "睡眠与情绪日记"}, {"img", ""}}})));
        gateway.on("GET", "/item/queryNavSimpleList/12",
                   RestReply::envelope(200, Json::array({{{"id", 3201}, {"name", "汉密尔顿他评"}, {"img", ""}}})));
        gateway.on("/workbench/createResearchGroup", RestReply::envelope(200, group(731, "新组", 3101, 3201)));
        gateway.on("/workbench/updateResearchGroup", RestReply::envelope(200, group(711, "干预组", 3101, 3201)));
        gateway.on("/workbench/queryResearchTaskGroup", RestReply::envelope(200, Json::array()));
    }
    ~ProjectDetailPage() override {
        delete page.data();
        // A group reload the page started holds the store until its reply is in; it must not
        // outlive the gateway and the clock.
        test::waitUntil([&] { return store.use_count() == 1; }, 3000);
    }

    ProjectDetailWidget::Services services() {
        ProjectDetailWidget::Services s;
        s.projectStore = store;
        s.itemApi = std::make_shared<ItemApi>(dio);
        s.projectApi = projects;
        s.userApi = std::make_shared<models::UserApi>(dio);
        s.isAdminOrSuper = [this] { return admin; };
        s.hasPermission = [this](const QString& key) { return permissions.contains(key); };
        s.isInternal = [this] { return internal; };
        s.clock = &clock;
        return s;
    }

    // Opens the page and waits for its detail, members and option lists.
    void open(bool waitForMembers = true) {
        page = new ProjectDetailWidget(kProjectId, services());
        page->resize(1280, 800);
        page->show();
        ASSERT_TRUE(test::waitUntil([&] { return page->projectDetail().has_value(); }, 3000));
        if (waitForMembers) {
            ASSERT_TRUE(test::waitUntil([&] { return !page->candidates().isEmpty(); }, 3000));
            ASSERT_TRUE(test::waitUntil([&] { return page->researchNavOptions().size() == 2; }, 3000));
        }
        // The first group's categories and the views shown by the last redraw.
        settle(150);
    }

    // Waits until the event loop has nothing left for the given time.
    static void settle(int ms = 100) { QTest::qWait(ms); }

    QList<framework::FormTextField*> formFields() const {
        return page->body()->findChildren<framework::FormTextField*>();
    }
    void fillForm(const QString& name, const QString& description) {
        const auto fields = formFields();
        ASSERT_GE(fields.size(), 2);
        fields[0]->input()->setText(name);
        fields[1]->input()->setText(description);
    }
    void addTag(const QString& tag) {
        page->tagController()->submit(tag);
    }
    // A button's text, or the text of the label it draws.
    static QString labelOf(const QAbstractButton* b) {
        if (!b->text().isEmpty()) {
            return b->text();
        }
        const auto* label = b->findChild<framework::TextLabel*>();
        return label ? label->text() : QString();
    }
    QAbstractButton* button(QWidget* root, const QString& text) const {
        for (QAbstractButton* b : root->findChildren<QAbstractButton*>()) {
            // Shown with the page (a view added by the last redraw is shown from the event loop).
            if (labelOf(b) == text && b->isVisibleTo(page)) {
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
    // Typing as an input method commits it (QTest types ASCII only).
    static void typeText(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QCoreApplication::sendEvent(edit, &commit);
    }
    Json lastBody(const QString& path) const { return gateway.requests(path).last().json(); }

    test::ConfigSnapshot config;
    test::RestGateway gateway;
    test::FakeClock clock;
    test::EventRecorder toastEvents{{QStringLiteral("toast")}};
    std::shared_ptr<framework::DioClient> dio = std::make_shared<framework::DioClient>(
        framework::HttpClient::create(std::make_shared<test::FixedToken>(), std::make_shared<test::RecordingAppLog>()));
    std::shared_ptr<ProjectApi> projects = std::make_shared<ProjectApi>(dio);
    std::shared_ptr<ProjectStore> store =
        std::make_shared<ProjectStore>(std::make_shared<ProjectRepository>(projects), clock);
    bool admin = false;
    QStringList permissions{QStringLiteral("group:create"), QStringLiteral("group:edit")};
    bool internal = true;
    QPointer<ProjectDetailWidget> page;
};

// --- Groups ---------------------------------------------------------------------------------------

TEST_F(ProjectDetailPage, OpensOnTheFirstGroupWithBothCategoryLists) {
    open();
    EXPECT_EQ(page->title(), "青少年抑郁随访研究（71）");
    ASSERT_TRUE(page->selectedGroup());
    EXPECT_EQ(page->selectedGroup()->id, 711);
    ASSERT_TRUE(test::waitUntil([&] { return !page->researchCategories().isEmpty(); }, 3000));
    EXPECT_EQ(page->subjectCategories().first().text, "入组评估");
    EXPECT_EQ(page->researchCategories().first().text, "医生评估");
    EXPECT_EQ(lastBody("/workbench/queryResearchSchedule/3101").dump(), R"({"id":3101})");
}

TEST_F(ProjectDetailPage, AProjectWithoutGroupsSaysSoAndSelectsNothing) {
    gateway.on("/workbench/queryResearchProjectDetail", RestReply::envelope(200, detail(Json::array())));
    open();
    settle();
    EXPECT_FALSE(page->selectedGroup());
    const auto empties = page->body()->findChildren<framework::Empty*>();
    ASSERT_EQ(empties.size(), 1);
    EXPECT_EQ(empties.first()->message()->text(), "暂无分组");
    page->setMainTab(1);
    EXPECT_FALSE(page->body()->findChildren<research::ResearchListCard*>().isEmpty()) << "the members are unaffected";
}

TEST_F(ProjectDetailPage, AGroupWithoutNavigationRequestsNothing) {
    open();
    settle();
    gateway.clearRequests();
    page->selectProjectGroup(page->groups()->at(2));
    settle(200);
    EXPECT_EQ(gateway.requestCount(QStringLiteral("/workbench/queryResearchSchedule/0")), 0);
    for (const auto& request : gateway.requests()) {
        EXPECT_FALSE(request.path.contains(QStringLiteral("queryResearchSchedule"))) << request.path.toStdString();
    }
    EXPECT_TRUE(page->subjectCategories().isEmpty());
    EXPECT_TRUE(page->researchCategories().isEmpty());
}

TEST_F(ProjectDetailPage, ALateReplyNeverShowsAnotherGroupsCategories) {
    gateway.on("/workbench/queryResearchSchedule/3101", RestReply::envelope(200, categories("入组评估")).delayed(400));
    open();
    // The first group's slow reply is still under way when the second group is chosen.
    page->selectProjectGroup(page->groups()->at(1));
    ASSERT_TRUE(test::waitUntil([&] { return !page->subjectCategories().isEmpty(); }, 3000));
    EXPECT_EQ(page->subjectCategories().first().text, "睡眠与情绪");
    settle(600);
    EXPECT_EQ(page->subjectCategories().first().text, "睡眠与情绪");
    EXPECT_TRUE(page->researchCategories().isEmpty()) << "the second group has no research navigation";
}

TEST_F(ProjectDetailPage, TheSwitchSendsTheOppositeStatus) {
    gateway.on("/workbench/changeTaskGroupStatus", RestReply::envelope(200, group(712, "对照组", 3102, -1, 0)));
    open();
    page->selectProjectGroup(page->groups()->at(1));  // status 2
    auto* tick = page->body()->findChild<QCheckBox*>(QStringLiteral("groupEnabled"));
    ASSERT_TRUE(tick);
    EXPECT_FALSE(tick->isChecked());
    tick->click();
    ASSERT_TRUE(test::waitUntil([&] { return toasts().contains("设置成功"); }, 3000));
    EXPECT_EQ(lastBody("/workbench/changeTaskGroupStatus").dump(), R"({"id":712,"status":0})");
    EXPECT_EQ(page->selectedGroup()->status, 0);
}

TEST_F(ProjectDetailPage, ButtonsFollowTheAccountsRights) {
    open();
    EXPECT_NE(button(page->body(), QStringLiteral("编辑分组")), nullptr);
    delete page.data();
    permissions.clear();
    open();
    EXPECT_EQ(page->appBarAction(), nullptr) << "no 新增分组 without group:create";
    EXPECT_EQ(button(page->body(), QStringLiteral("编辑分组")), nullptr);
    EXPECT_NE(page->body()->findChild<QCheckBox*>(QStringLiteral("groupEnabled")), nullptr)
        << "switching stays open to everyone";
    page->setMainTab(1);
    ASSERT_NE(page->appBarAction(), nullptr);
    EXPECT_EQ(labelOf(page->appBarAction()), "新增成员");
}

TEST_F(ProjectDetailPage, AddingBeforeTheDetailOrAfterTheEndIsRefused) {
    gateway.on("/workbench/queryResearchProjectDetail",
               RestReply::envelope(200, detail(Json::array({group(711, "干预组", 3101, 3201)}),
                                               test::FakeClock::kDefaultStartMs - kDayMs))
                   .delayed(300));
    page = new ProjectDetailWidget(kProjectId, services());
    page->pressAddGroup();
    page->pressAddMember();
    EXPECT_EQ(toasts(), (QStringList{"请先选择项目", "请先选择项目"}));
    ASSERT_TRUE(test::waitUntil([&] { return page->projectDetail().has_value(); }, 3000));
    page->pressAddGroup();
    EXPECT_EQ(toasts().last(), "项目 【青少年抑郁随访研究】 已到期");
    EXPECT_FALSE(page->isAdding());
    page->setMainTab(1);
    page->pressAddMember();
    EXPECT_TRUE(page->isAdding()) << "members may be added to an ended project";
}

// --- The group form -------------------------------------------------------------------------------

TEST_F(ProjectDetailPage, TheFormRefusesWhatItCannotSend) {
    open();
    page->pressAddGroup();
    ASSERT_TRUE(page->isAdding());
    fillForm(QStringLiteral("新"), QStringLiteral("描述文字"));
    page->activateWindow();
    page->submitGroup();
    EXPECT_EQ(formFields()[0]->field()->errorText(), "请输入正确的名称");
    EXPECT_TRUE(formFields()[0]->input()->isAncestorOf(QApplication::focusWidget()) ||
                formFields()[0]->input() == QApplication::focusWidget())
        << "the faulty field takes the focus";

    fillForm(QStringLiteral("新组"), QStringLiteral("描述文字"));
    page->submitGroup();
    EXPECT_EQ(toasts().value(0), "请输入被试标签");

    addTag(QStringLiteral("抑郁"));
    page->togglePhase(QStringLiteral("0W"));
    page->submitGroup();
    EXPECT_EQ(toasts().value(1), "请选择随访阶段");
    settle();
    EXPECT_EQ(gateway.requestCount(QStringLiteral("/workbench/createResearchGroup")), 0);
    EXPECT_TRUE(page->isAdding()) << "the form stays open with everything as typed";
}

TEST_F(ProjectDetailPage, PhasesAreSentInDayOrder) {
    open();
    page->pressAddGroup();
    fillForm(QStringLiteral("新组"), QStringLiteral("描述文字"));
    addTag(QStringLiteral("抑郁"));
    addTag(QStringLiteral("青少年"));
    page->togglePhase(QStringLiteral("0W"));
    for (const char* code : {"2W", "0W", "1M"}) {
        QTest::mouseClick(page->body()->findChild<QPushButton*>(QStringLiteral("phase_") + code), Qt::LeftButton);
    }
    EXPECT_EQ(page->phaseCodes(), (QStringList{"2W", "0W", "1M"}));
    page->submitGroup();
    ASSERT_TRUE(test::waitUntil([&] { return toasts().contains("新增成功"); }, 3000));
    const Json sent = lastBody("/workbench/createResearchGroup");
    EXPECT_EQ(sent["phases"], "0W,2W,1M");
    EXPECT_EQ(sent.dump(),
              Json({{"name", "新组"}, {"description", "描述文字"}, {"numPrefix", ""}, {"subjectNavId", 3101},
                    {"researchNavId", 3201}, {"scope", 1}, {"type", 3}, {"projectId", 71},
                    {"subjectTags", {"抑郁", "青少年"}}, {"researchTags", {"研究者标签"}}, {"showHealthy", 1},
                    {"pushWithMsg", 0}, {"autoNum", false}, {"phases", "0W,2W,1M"}})
                  .dump())
        << "no range was picked: no startTime or endTime";
    EXPECT_FALSE(page->isAdding());
}

TEST_F(ProjectDetailPage, OutsideTheInternalNetworkThereAreNoPhaseChips) {
    internal = false;
    open();
    page->openEditGroup();
    EXPECT_EQ(page->body()->findChild<QWidget*>(QStringLiteral("phaseChips")), nullptr);
    page->submitGroup();
    ASSERT_TRUE(test::waitUntil([&] { return toasts().contains("修改成功"); }, 3000));
    const Json sent = lastBody("/workbench/updateResearchGroup");
    EXPECT_EQ(sent["phases"], "0W,2W,1M") << "the edited group keeps its own phases";
    EXPECT_EQ(sent["id"], 711);
    EXPECT_FALSE(sent.contains("startTime"));
}

TEST_F(ProjectDetailPage, AResourceMissingFromTheOptionsIsKeptOnSave) {
    gateway.on("GET", "/item/queryNavSimpleList/11", RestReply::envelope(500, std::nullopt, QStringLiteral("失败")));
    open();
    page->openEditGroup();
    page->submitGroup();
    ASSERT_TRUE(test::waitUntil([&] { return toasts().contains("修改成功"); }, 3000));
    const Json sent = lastBody("/workbench/updateResearchGroup");
    EXPECT_EQ(sent["subjectNavId"], 3101) << "the list never arrived; the group keeps its resource";
    EXPECT_EQ(sent["researchNavId"], 3201);
}

TEST_F(ProjectDetailPage, APickedRangeCoversWholeLocalDays) {
    test::FixedTimeZone shanghai("Asia/Shanghai");
    gateway.on("/workbench/queryResearchProjectDetail",
               RestReply::envelope(200, Json{{"id", kProjectId}, {"name", "春季研究"}, {"description", ""},
                                             {"researchGroup", Json::array({group(711, "干预组", 3101, 3201)})},
                                             {"startTime", 1738339200000},  // 2025-02-01 00:00 +08
                                             {"endTime", 1767110400000}}));  // 2025-12-31 00:00 +08
    open();
    page->pressAddGroup();
    fillForm(QStringLiteral("春季组"), QStringLiteral("三月入组"));
    addTag(QStringLiteral("春季"));
    page->applyPickedRange(widgets::DateRange(QDateTime(QDate(2025, 3, 3), QTime(0, 0)),
                                              QDateTime(QDate(2025, 3, 5), QTime(0, 0))));
    EXPECT_EQ(page->startDateText(), "25年03月03日");
    EXPECT_EQ(page->endDateText(), "25年03月05日");
    page->submitGroup();
    ASSERT_TRUE(test::waitUntil([&] { return gateway.requestCount("/workbench/createResearchGroup") == 1; }, 3000));
    const Json sent = lastBody("/workbench/createResearchGroup");
    EXPECT_EQ(sent["startTime"], 1740931200000);  // 2025-03-03 00:00 +08
    EXPECT_EQ(sent["endTime"], 1741190399999);    // 2025-03-05 23:59:59.999 +08
}

TEST_F(ProjectDetailPage, ThePickerStartsAtTheSelectedGroupsRangeWithinTheProject) {
    // The group runs from 10 days before to 90 days after now; the project ended 20 days after now.
    gateway.on("/workbench/queryResearchProjectDetail",
               RestReply::envelope(200, detail(Json::array({group(711, "干预组", 3101, 3201)}),
                                               test::FakeClock::kDefaultStartMs + 20 * kDayMs)));
    open();
    const std::optional<widgets::DateRange> range = page->initialDateRange();
    ASSERT_TRUE(range);
    EXPECT_EQ(range->start.toMSecsSinceEpoch(), test::FakeClock::kDefaultStartMs - 10 * kDayMs);
    EXPECT_EQ(range->end.toMSecsSinceEpoch(), test::FakeClock::kDefaultStartMs + 20 * kDayMs)
        << "the group's end is cut to the project's";
}

TEST_F(ProjectDetailPage, ADoublePressSendsOneGroup) {
    gateway.on("/workbench/createResearchGroup", RestReply::envelope(200, group(731, "新组", 3101, 3201)).delayed(300));
    open();
    page->pressAddGroup();
    fillForm(QStringLiteral("新组"), QStringLiteral("描述文字"));
    addTag(QStringLiteral("抑郁"));
    QAbstractButton* submit = page->submitButton();
    QTest::mouseClick(submit, Qt::LeftButton);
    EXPECT_TRUE(page->isSubmitting());
    EXPECT_FALSE(submit->isEnabled());
    QTest::mouseClick(submit, Qt::LeftButton);
    page->submitGroup();
    ASSERT_TRUE(test::waitUntil([&] { return toasts().contains("新增成功"); }, 3000));
    settle(200);
    EXPECT_EQ(gateway.requestCount(QStringLiteral("/workbench/createResearchGroup")), 1);
}

TEST_F(ProjectDetailPage, EditingKeepsTheGroupsTagsEmptyOnesIncluded) {
    gateway.on("/workbench/queryResearchProjectDetail",
               RestReply::envelope(200, detail(Json::array({group(711, "干预组", 3101, 3201, 1, "甲,,乙")}))));
    open();
    page->openEditGroup();
    EXPECT_EQ(page->tagController()->tags(), (QStringList{"甲", "", "乙"}));
    EXPECT_EQ(page->phaseCodes(), (QStringList{"0W", "2W", "1M"}));
    page->closePanel();
    page->pressAddGroup();
    EXPECT_TRUE(page->tagController()->tags().isEmpty());
    EXPECT_EQ(formFields()[2]->input()->text(), "MDD") << "the number prefix stays from the edited group";
}

// --- Members --------------------------------------------------------------------------------------

struct SearchCase {
    const char* name;
    const char* text;
    QStringList listed;
};

class MemberSearch : public ProjectDetailPage, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(MemberSearch, ListsByNameOrPhone) {
    open();
    page->setMainTab(1);
    page->pressAddMember();
    typeText(page->memberSearchEdit(), QString::fromUtf8(GetParam().text));
    QStringList names;
    for (const framework::UserInfo& user : page->filteredCandidates()) {
        names << user.nickName;
    }
    EXPECT_EQ(names, GetParam().listed);
    EXPECT_EQ(page->memberSearchEdit()->text(), QString::fromUtf8(GetParam().text)) << "typing keeps the field";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MemberSearch,
    ::testing::Values(SearchCase{"NoSearchListsAllButMembers", "", {"张三", "AB研究员", "无名氏", "李四"}},
                      SearchCase{"NoneMatchesMissingAndEmptyPhones", "无", {"AB研究员", "无名氏", "李四"}},
                      SearchCase{"CaseSensitive", "ab", {}},
                      SearchCase{"ByName", "AB", {"AB研究员"}},
                      SearchCase{"ByPhone", "0002", {"无名氏"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProjectDetailPage, NoAddableAccountsSaySo) {
    open();
    page->setMainTab(1);
    page->pressAddMember();
    typeText(page->memberSearchEdit(), QStringLiteral("不存在"));
    const auto empties = page->body()->findChildren<framework::Empty*>();
    ASSERT_FALSE(empties.isEmpty());
    EXPECT_EQ(empties.last()->message()->text(), "暂无可添加的科研成员");
}

TEST_F(ProjectDetailPage, RemovalAsksAndSendsTheMembershipId) {
    gateway.on("DELETE", "/workbench/deleteResearchMember/802", RestReply::envelope(200, Json(1)));
    open();
    page->setMainTab(1);
    for (const bool confirm : {false, true}) {
        settle();
        const auto cards = page->body()->findChildren<research::ResearchListCard*>();
        ASSERT_EQ(cards.size(), 3);
        EXPECT_EQ(cards[1]->titleLabel()->text(), "试用研究员");
        QTest::mouseClick(cards[1]->buttons().first(), Qt::LeftButton);
        framework::ConfirmDialog* dialog = nullptr;
        ASSERT_TRUE(test::waitUntil(
            [&] {
                for (auto* shown : page->window()->findChildren<framework::ConfirmDialog*>()) {
                    if (shown->isVisible()) {
                        dialog = shown;
                    }
                }
                return dialog != nullptr;
            },
            3000));
        QTest::mouseClick(confirm ? dialog->confirmButton() : dialog->cancelButton(), Qt::LeftButton);
        settle(200);
        EXPECT_EQ(gateway.requestCount(QStringLiteral("/workbench/deleteResearchMember/802")), confirm ? 1 : 0);
    }
    EXPECT_TRUE(toasts().contains("移除成功"));
}

TEST_F(ProjectDetailPage, AddingKeepsThePanelOpen) {
    gateway.on("GET", "/workbench/addResearchMember/71/1010",
               RestReply::envelope(200, member(804, 1010, "张三", "13900000001")));
    open();
    page->setMainTab(1);
    page->pressAddMember();
    const auto cards = page->body()->findChildren<research::ResearchListCard*>();
    ASSERT_EQ(cards.size(), 4);
    QTest::mouseClick(cards.first()->buttons().first(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return toasts().contains("添加成功"); }, 3000));
    EXPECT_TRUE(page->isAdding());
    EXPECT_TRUE(gateway.requests("/workbench/addResearchMember/71/1010").first().body.isEmpty());
}

// --- Screenshots ------------------------------------------------------------------------------------

TEST_F(ProjectDetailPage, ScreenshotsInBothThemes) {
    for (const auto& [name, theme] : {std::pair{"light", framework::ResearchTheme::lightTheme()},
                                      std::pair{"dark", framework::ResearchTheme::darkTheme()}}) {
        framework::applyTheme(theme);
        delete page.data();
        open();
        ASSERT_TRUE(test::waitUntil([&] { return !page->researchCategories().isEmpty(); }, 3000));
        settle(150);
        test::saveScreenshot(*page, QStringLiteral("project_groups_%1").arg(name));
        EXPECT_TRUE(test::textsWithoutGlyphs(page.data()).isEmpty()) << test::textsWithoutGlyphs(page.data()).join(u',').toStdString();

        page->pressAddGroup();
        fillForm(QStringLiteral("干预二组"), QStringLiteral("每周两次正念练习，随访 6 个月"));
        addTag(QStringLiteral("抑郁"));
        addTag(QStringLiteral("青少年"));
        page->togglePhase(QStringLiteral("2W"));
        page->togglePhase(QStringLiteral("3M"));
        settle(150);
        test::saveScreenshot(*page, QStringLiteral("project_group_form_%1").arg(name));
        EXPECT_TRUE(test::textsWithoutGlyphs(page.data()).isEmpty());
        page->closePanel();

        page->setMainTab(1);
        settle(150);
        test::saveScreenshot(*page, QStringLiteral("project_members_%1").arg(name));
        EXPECT_TRUE(test::textsWithoutGlyphs(page.data()).isEmpty());
    }
    framework::applyTheme(framework::ResearchTheme::lightTheme());
}

}  // namespace
}  // namespace qd::client
