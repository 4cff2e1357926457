#include "client/screens/schedule/push_plan_editor_model.h"
#include "client/screens/schedule/plan_labels.h"
#include "framework/core/json.h"
#include "framework/core/json_parse.h"
#include "framework/models/navigation/nav_category.h"
#include "framework/ui/widgets/palette_colors.h"
#include "testing/fixed_time_zone.h"

#include <gtest/gtest.h>

namespace qd::client {
namespace {

using framework::Json;
using Model = PushPlanEditorModel;
namespace Palette = framework::Palette;

constexpr qint64 kHour = 3'600'000;
constexpr qint64 kMinute = 60'000;

research::TaskSchedule planWithRule(qint64 executeType, QList<qint64> staticTimes = {},
                                    qint64 aliveTime = 0) {
    research::TaskSchedule plan;
    plan.id = 42;
    plan.groupId = 5;
    plan.jsonId = 9;
    plan.type = 1;
    plan.status = 0;
    Json times = Json::array();
    for (const qint64 t : staticTimes) {
        times.push_back(t);
    }
    plan.ruleConfig = framework::toQString(Json{
        {"executeType", executeType},
        {"staticTimes", times},
        {"aliveTime", aliveTime},
        {"total", 1}}.dump());
    return plan;
}

Json bodyOf(const Model::SaveResult& result) {
    return framework::parseJson(result.body.toStdString());
}

// A group editor in random mode over a 09:00 to 11:00 window with the given texts.
Model randomGroupEditor(const QString& total, const QString& interval,
                        const QString& alive = QStringLiteral("30")) {
    Model model;
    model.startTimeOfDay = QTime(9, 0);
    model.endTimeOfDay = QTime(11, 0);
    model.texts[Model::kTotal] = total;
    model.texts[Model::kInterval] = interval;
    model.texts[Model::kAlive] = alive;
    return model;
}

// --- Loading --------------------------------------------------------------------------------------

TEST(PushPlanEditorModel, LoadReadsCountsCycleAndTheTwoMinuteWindow) {
    struct Case {
        const char* name;
        qint64 total, interval, start, end, executeType, resetTime, resetUnit;
        QList<qint64> staticTimes;
        QString totalText, cycleText;
        qint64 unit;
        std::optional<QTime> startOfDay;
        QList<QTime> fixed;
    };
    const Case cases[] = {
        {"total 0 shows 1", 0, 0, 9 * kHour, 10 * kHour, 1, 7, 1, {}, "1", "7", 1, QTime(9, 0), {}},
        {"one day in ms reads as 1 天", 2, 0, 0, 0, 1, 86'400'000, 0, {}, "2", "1", 1, QTime(0, 0), {}},
        {"an hour in ms keeps unit 0", 2, 0, 0, 0, 1, 3'600'000, 0, {}, "2", "3600000", 0, QTime(0, 0), {}},
        {"08:59 to 09:01 reads as 09:00",
         1,
         kMinute,
         8 * kHour + 59 * kMinute,
         9 * kHour + kMinute,
         1,
         1,
         1,
         {},
         "1",
         "1",
         1,
         QTime(9, 0),
         {QTime(9, 0)}},
        {"the window keeps static times",
         1,
         kMinute,
         8 * kHour + 59 * kMinute,
         9 * kHour + kMinute,
         1,
         1,
         1,
         {10 * kHour},
         "1",
         "1",
         1,
         QTime(9, 0),
         {QTime(10, 0)}},
        {"a loop task is no window",
         1,
         kMinute,
         8 * kHour + 59 * kMinute,
         9 * kHour + kMinute,
         2,
         1,
         1,
         {},
         "1",
         "1",
         1,
         QTime(8, 59),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        research::TaskSchedule plan = planWithRule(c.executeType, c.staticTimes);
        plan.total = c.total;
        plan.intervalTime = c.interval;
        plan.activeStartTime = c.start;
        plan.activeEndTime = c.end;
        plan.resetIntervalTime = c.resetTime;
        plan.resetIntervalUnit = c.resetUnit;
        Model model;
        model.load(plan);
        EXPECT_EQ(model.texts[Model::kTotal], c.totalText);
        EXPECT_EQ(model.texts[Model::kResetInterval], c.cycleText);
        EXPECT_EQ(model.resetIntervalUnit, c.unit);
        EXPECT_EQ(model.startTimeOfDay, c.startOfDay);
        EXPECT_EQ(model.fixedTimes, c.fixed);
    }
}

TEST(PushPlanEditorModel, LoadWithoutPlanOrWithBadRuleKeepsWhatItCan) {
    Model model;
    model.executeType = 2;
    model.load(std::nullopt);
    EXPECT_EQ(model.status, -1);
    EXPECT_EQ(model.executeType, 2);

    research::TaskSchedule plan = planWithRule(1);
    plan.ruleConfig = QStringLiteral("{not json");
    plan.status = 1;
    plan.id = 7;
    plan.pushEnable = 1;
    model.load(plan);
    EXPECT_EQ(model.status, 1);
    EXPECT_EQ(model.id, 7);
    EXPECT_TRUE(model.pushEnable);
    EXPECT_EQ(model.executeType, 2);  // the rule could not be read
}

TEST(PushPlanEditorModel, AReloadWhileShownWritesTheForm) {
    research::TaskSchedule plan = planWithRule(1, {}, 30 * kMinute);
    plan.intervalTime = 40 * kMinute;
    plan.total = 3;
    plan.planStartDay = 2;
    plan.resetIntervalTime = 86'400'000;
    plan.resetIntervalUnit = 0;
    Model model;
    model.formOnScreen = true;
    model.load(plan);
    EXPECT_EQ(model.form.value(QStringLiteral("executeType")).toLongLong(), 1);
    EXPECT_EQ(model.form.value(Model::kInterval).toString(), QStringLiteral("40"));
    EXPECT_EQ(model.form.value(Model::kAlive).toString(), QStringLiteral("30"));
    EXPECT_EQ(model.form.value(Model::kPlanStartDay).toString(), QStringLiteral("2"));
    EXPECT_EQ(model.form.value(Model::kResetInterval).toLongLong(), 1);
}

// --- Fixed times ----------------------------------------------------------------------------------

TEST(PushPlanEditorModel, FixedTimesAscendTenMinutesApart) {
    struct Case {
        const char* name;
        qint64 executeType;
        QList<QTime> before;
        QTime picked;
        QString toast;
    };
    const QString tooClose = QStringLiteral("新增的时间必须大于上一个时间10分钟");
    const Case cases[] = {
        {"first time", 1, {}, QTime(9, 0), {}},
        {"09:10 after 09:00", 1, {QTime(9, 0)}, QTime(9, 10), {}},
        {"09:09 after 09:00", 1, {QTime(9, 0)}, QTime(9, 9), tooClose},
        {"08:30 after 09:00", 1, {QTime(9, 0)}, QTime(8, 30), tooClose},
        {"a loop task takes one",
         2,
         {QTime(9, 0)},
         QTime(12, 0),
         QStringLiteral("循环任务仅支持设置一个固定时间")},
        {"a single task takes many", 1, {QTime(9, 0), QTime(12, 0)}, QTime(18, 0), {}},
        {"midnight is refused", 1, {}, QTime(0, 0), QStringLiteral("固定下发时间不能为00:00")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Model model;
        model.executeType = c.executeType;
        model.fixedTimes = c.before;
        EXPECT_EQ(model.addFixedTime(c.picked), c.toast);
        EXPECT_EQ(model.fixedTimes.size(), c.before.size() + (c.toast.isEmpty() ? 1 : 0));
        if (!c.before.isEmpty() && c.executeType == 1) {
            EXPECT_EQ(model.startTimeOfDay, c.before.first());
        }
    }
}

TEST(PushPlanEditorModel, ALoadedMidnightStaysButIsNotSent) {
    Model model;
    model.timeType = 2;
    model.fixedTimes = {QTime(0, 0), QTime(8, 0)};
    model.texts[Model::kAlive] = QStringLiteral("10");
    const Model::SaveResult result = model.buildSave({5, 9, 1});
    ASSERT_TRUE(result.ok()) << result.refusal.toStdString();
    const Json task = bodyOf(result)["taskConfig"];
    EXPECT_EQ(task["total"], 2);
    EXPECT_EQ(task["activeStartTime"], 0);
    EXPECT_EQ(task["activeEndTime"], 8 * kHour);
    EXPECT_EQ(framework::parseJson(task["ruleConfig"].get<std::string>())["staticTimes"],
              Json::array({8 * kHour}));
}

// --- Budget ---------------------------------------------------------------------------------------

TEST(PushPlanEditorModel, BudgetSummaryAndSaveRule) {
    struct Case {
        const char* name;
        QString total, interval;
        QTime end;
        QString summary;
        bool green;
        bool saves;
    };
    const Case cases[] = {
        {"120 of 120", "3", "40", QTime(11, 0), "总时间: 120分钟, 可用时间: 120分钟", true, true},
        {"123 of 120", "3", "41", QTime(11, 0), "总时间(123分钟)超过了可用时间(120分钟)", false, false},
        {"interval 0 counts 2 a push", "3", "0", QTime(9, 5), "总时间: 0分钟, 可用时间: 5分钟", true, false},
        {"interval 0 with 6 minutes", "3", "0", QTime(9, 6), "总时间: 0分钟, 可用时间: 6分钟", true, true},
        {"480 of 480", "4", "120", QTime(17, 0), "总时间: 480分钟, 可用时间: 480分钟", true, true},
        {"empty interval", "3", "", QTime(11, 0), "请填写所有必填项", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Model model = randomGroupEditor(c.total, c.interval);
        model.endTimeOfDay = c.end;
        const Model::Summary summary = model.budgetSummary();
        EXPECT_EQ(summary.text, c.summary);
        EXPECT_EQ(summary.green, c.green);
        EXPECT_EQ(Model::summaryColor(summary), c.green ? Palette::green() : Palette::red());
        const Model::SaveResult result = model.buildSave({5, 9, 1});
        EXPECT_EQ(result.ok(), c.saves) << result.refusal.toStdString();
        if (!c.saves) {
            EXPECT_EQ(result.refusal,
                      QStringLiteral("请检查并修改下发间隔时长和每日下发开始时间以及每日下发结束时间。"));
        }
    }
}

TEST(PushPlanEditorModel, WindowOrderIsCheckedOnUpdatesOnly) {
    Model create = randomGroupEditor(QStringLiteral("1"), QStringLiteral("0"));
    create.endTimeOfDay = QTime(9, 0);
    EXPECT_EQ(create.buildSave({5, 9, 1}).refusal,
              QStringLiteral("请检查并修改下发间隔时长和每日下发开始时间以及每日下发结束时间。"));
    Model update = randomGroupEditor(QStringLiteral("1"), QStringLiteral("0"));
    update.endTimeOfDay = QTime(9, 0);
    update.id = 42;
    EXPECT_EQ(update.buildSave({5, 9, 1}).refusal,
              QStringLiteral("每日下发结束时间需大于每日下发开始时间。"));
}

// --- Field rules ----------------------------------------------------------------------------------

TEST(PushPlanEditorModel, NumericFieldsTakeWholeNumbersOnly) {
    struct Case {
        const char* name;
        QString field, text, message;
    };
    const Case cases[] = {
        {"letters in the count", Model::kTotal, "3a", "请输入正确的24H下发次数"},
        {"an empty count", Model::kTotal, "", "请输入正确的24H下发次数"},
        {"a decimal validity", Model::kAlive, "1.5", "请输入正确的有效时间(分)"},
        {"12 digits", Model::kAlive, "123456789012", "请输入正确的有效时间(分)"},
        {"an empty interval may be", Model::kInterval, "", ""},
        {"a cycle with letters", Model::kResetInterval, "x", "请输入正确的"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Model model = randomGroupEditor(QStringLiteral("1"), QStringLiteral("10"));
        model.texts[c.field] = c.text;
        const Model::SaveResult result = model.buildSave({5, 9, 1});
        EXPECT_EQ(result.fieldErrors.value(c.field), c.message);
        EXPECT_TRUE(result.refusal.isEmpty());
        EXPECT_EQ(result.body.isEmpty(), !c.message.isEmpty());
    }
}

TEST(PushPlanEditorModel, StartKindThreeNeedsBothDays) {
    Model model;
    model.executeType = 2;
    model.timeType = 2;
    model.fixedTimes = {QTime(9, 0)};
    model.type = 3;
    model.texts[Model::kPlanStartDay] = QStringLiteral("3");
    EXPECT_EQ(model.buildSave({5, 9, 1}).refusal, QStringLiteral("编排开始天数和结束天数不能为0"));
    model.form[Model::kPlanEndDay] = QStringLiteral("2");  // typed while 单次任务 was chosen
    EXPECT_EQ(model.buildSave({5, 9, 1}).refusal, QStringLiteral("编排结束天数不能小于开始天数"));
    model.form[Model::kPlanEndDay] = QStringLiteral("5");
    EXPECT_TRUE(model.buildSave({5, 9, 1}).ok());
}

TEST(PushPlanEditorModel, SavedStartKindThreeCannotGoBack) {
    Model model;
    model.load(planWithRule(1));
    model.loadedType = 3;
    EXPECT_EQ(model.chooseStartKind(1), QStringLiteral("暂不支持修改下发起始配置"));
    model.loadedType = 1;
    EXPECT_TRUE(model.chooseStartKind(3).isEmpty());
    EXPECT_EQ(model.type, 3);
}

// --- Requests -------------------------------------------------------------------------------------

TEST(PushPlanEditorModel, CreateRequestGolden) {
    Model model;
    model.timeType = 2;
    model.fixedTimes = {QTime(8, 0), QTime(20, 0)};
    model.startTime = 1000;
    model.endTime = 2000;
    model.pushEnable = true;
    model.texts[Model::kAlive] = QStringLiteral("30");
    model.texts[Model::kResetInterval] = QStringLiteral("7");
    const Model::SaveResult result = model.buildSave({5, 9, 1});
    ASSERT_TRUE(result.ok());
    EXPECT_TRUE(result.create);
    const std::string expectedTask =
        R"({"aliveTime":1800000,"resetIntervalTime":"7","groupId":5,"jsonId":9,"nodeId":1,"flowType":26,"type":1,)"
        R"("executeType":1,"timeType":2,"productLine":1,"startTime":1000,"endTime":2000,"pushEnable":true,)"
        R"("activeStartTime":28800000,"activeEndTime":72000000,"intervalTime":300000,"total":2,)"
        R"("ruleConfig":"{\"executeType\":1,\"staticTimes\":[28800000,72000000],\"aliveTime\":1800000,\"total\":2}",)"
        R"("resetIntervalUnit":1})";
    const Json body = bodyOf(result);
    EXPECT_EQ(body["taskConfig"].dump(), expectedTask);
    Json push = framework::parseJson(expectedTask);
    push["ruleConfig"] = R"({"pushType":1,"tplId":-1})";
    EXPECT_EQ(body["pushConfig"], push);
    EXPECT_EQ(body["productLine"], 1);
}

TEST(PushPlanEditorModel, UpdateAddsIdAfterThePushCopy) {
    Model model = randomGroupEditor(QStringLiteral("1"), QStringLiteral("10"));
    model.id = 42;
    model.pushEnable = true;
    const Json body = bodyOf(model.buildSave({5, 9, 1}));
    EXPECT_EQ(body["taskConfig"]["id"], 42);
    EXPECT_FALSE(body["pushConfig"].contains("id"));
    EXPECT_FALSE(body.contains("productLine"));
    model.pushEnable = false;
    EXPECT_TRUE(bodyOf(model.buildSave({5, 9, 1}))["pushConfig"].is_null());
}

TEST(PushPlanEditorModel, SubjectRequestTakesTheLoadedPlan) {
    research::TaskSchedule plan = planWithRule(1, {}, 30 * kMinute);
    plan.type = 3;
    plan.groupId = 711;
    plan.jsonId = 3101;
    plan.total = 2;
    plan.intervalTime = 10 * kMinute;
    plan.activeStartTime = 9 * kHour;
    plan.activeEndTime = 12 * kHour;
    plan.planStartDay = 1;
    plan.planEndDay = 7;
    Model model(Model::Flavor::Subject);
    EXPECT_EQ(model.buildSave({0, 0, 1}).refusal.isEmpty(), true);  // field errors first
    model.load(plan);
    const Model::SaveResult result = model.buildSave({0, 0, 1});
    ASSERT_TRUE(result.ok()) << result.refusal.toStdString();
    EXPECT_FALSE(result.create);
    const Json body = bodyOf(result);
    const Json task = body["taskConfig"];
    EXPECT_EQ(task["groupId"], 711);
    EXPECT_EQ(task["jsonId"], 3101);
    EXPECT_EQ(task["type"], 3);
    EXPECT_EQ(task["id"], 42);
    EXPECT_FALSE(task.contains("executeType"));
    EXPECT_FALSE(task.contains("resetIntervalUnit"));
    EXPECT_FALSE(body.contains("productLine"));
    EXPECT_EQ(model.fieldLabel(Model::kTotal, Model::Flavor::Subject), QStringLiteral("单日下发次数"));
}

TEST(PushPlanEditorModel, SubjectEditorWithoutPlanRefuses) {
    Model model(Model::Flavor::Subject);
    model.startTimeOfDay = QTime(9, 0);
    model.endTimeOfDay = QTime(10, 0);
    for (const QString& field : {Model::kTotal, Model::kInterval, Model::kAlive}) {
        model.texts[field] = QStringLiteral("1");
    }
    EXPECT_EQ(model.buildSave({0, 0, 1}).refusal, QStringLiteral("配置加载失败"));
    model.timeType = 2;
    EXPECT_EQ(model.buildSave({0, 0, 1}).refusal, QStringLiteral("请至少设置一个固定下发时间"));
}

// --- Plan cards -----------------------------------------------------------------------------------

TEST(PlanCard, TextsFollowTheRule) {
    test::FixedTimeZone zone;
    const qint64 today = QDateTime(QDate(2026, 3, 2), QTime(0, 0)).toMSecsSinceEpoch();
    struct Case {
        const char* name;
        qint64 timeType, start, end, executeType, interval, alive, total, resetTime, resetUnit;
        const char* daily;
        const char* count;
        const char* intervalLine;
        const char* validity;
        const char* reset;
    };
    const Case cases[] = {
        {"fixed 08:00 shows 08:01", 2, 8 * kHour, 8 * kHour + 2 * kMinute, 1, 90'000, 0, 1, 7, 1,
         "24H下发时间: 08:01", "24H下发次数: 1 次", "下发间隔时间: 1 分钟", "下发后有效时间: 长期有效",
         "每 7 天重置"},
        {"random window", 1, 9 * kHour, 12 * kHour, 1, 0, 30 * kMinute, 3, 1, 0, "24H下发时间: 09:00 - 12:00",
         "24H下发次数: 3 次", "下发间隔时间: 0 分钟", "下发后有效时间: 30 分钟", "每 1 毫秒重置"},
        {"loop task", 1, 9 * kHour, 12 * kHour, 2, 90'000, 30 * kMinute, 5, 1, 4,
         "24H下发时间: 09:00 - 12:00", "下发次数: 1 次", "下发间隔时间: --", "下发后有效时间: 长期有效",
         "每 1 天重置"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        research::TaskSchedule plan = planWithRule(c.executeType, {}, c.alive);
        plan.timeType = c.timeType;
        plan.activeStartTime = c.start;
        plan.activeEndTime = c.end;
        plan.intervalTime = c.interval;
        plan.total = c.total;
        plan.resetIntervalTime = c.resetTime;
        plan.resetIntervalUnit = c.resetUnit;
        const PlanCardTexts t = planCardTexts(plan, {}, today);
        EXPECT_EQ(t.dailyTimeLine, QString::fromUtf8(c.daily));
        EXPECT_EQ(t.countLine, QString::fromUtf8(c.count));
        EXPECT_EQ(t.intervalLine, QString::fromUtf8(c.intervalLine));
        EXPECT_EQ(t.validityLine, QString::fromUtf8(c.validity));
        EXPECT_EQ(t.resetLine, QString::fromUtf8(c.reset));
    }
}

TEST(PlanCard, NodeNameAndBrokenRule) {
    framework::NavCategory category;
    category.nodeId = 2;
    category.text = QStringLiteral("每周练习");
    research::TaskSchedule plan = planWithRule(2);
    plan.nodeId = 2;
    EXPECT_EQ(planCardTexts(plan, {category}, 0).nodeName, QStringLiteral("每周练习"));
    plan.nodeId = 3;
    plan.ruleConfig = QStringLiteral("[1,2]");
    const PlanCardTexts t = planCardTexts(plan, {category}, 0);
    EXPECT_EQ(t.nodeName, QStringLiteral("42"));
    EXPECT_EQ(t.completionLine, QStringLiteral("单次任务"));
    EXPECT_EQ(t.validityLine, QStringLiteral("下发后有效时间: 长期有效"));
}

TEST(PlanCard, StatusTable) {
    struct Case {
        qint64 status;
        StatusPlace place;
        const char* text;
        QColor color;
        const char* button;
    };
    const Case cases[] = {
        {-1, StatusPlace::PlanList, "未配置", Palette::red(), ""},
        {0, StatusPlace::PlanList, "未启动", Palette::orange(), "启动计划"},
        {1, StatusPlace::PlanList, "进行中", Palette::green(), "重新启动"},
        {2, StatusPlace::PlanList, "已结束", Palette::blue(), "重新启动"},
        {2, StatusPlace::SubjectList, "已结束", Palette::grey(), "重新启动"},
        {3, StatusPlace::PlanList, "已禁用", Palette::grey(), "重新启动"},
        {4, StatusPlace::PlanList, "未配置", Palette::black(), ""},
        {4, StatusPlace::SubjectEditor, "未配置", Palette::red(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        const StatusLabel label = planStatusLabel(c.status, c.place);
        EXPECT_EQ(label.text, QString::fromUtf8(c.text));
        EXPECT_EQ(label.color, c.color);
        EXPECT_EQ(label.button, QString::fromUtf8(c.button));
    }
}

TEST(PlanCard, PageCounts) {
    EXPECT_EQ(pageCount(12, 12), 1);
    EXPECT_EQ(pageCount(25, 12), 3);
    EXPECT_EQ(pageCount(0, 12), 1);
    EXPECT_EQ(pageCount(41, 20), 3);
    EXPECT_EQ(startKindLabel(2), QStringLiteral("推送任务"));
    EXPECT_EQ(startKindLabel(7), QStringLiteral("统一固定日期始发"));
    EXPECT_EQ(resetUnitLabel(3), QStringLiteral("年"));
}

}  // namespace
}  // namespace qd::client
