#include "framework/core/errors.h"
#include "framework/core/json_parse.h"
#include "models/hospital/ads_patient.h"
#include "models/hospital/ostrel/ora_patient_visit.h"
#include "models/item/merchant_config_data.h"
#include "models/report/htp_report.h"
#include "research/models/research_group.h"
#include "research/models/research_project.h"
#include "research/models/task_schedule.h"
#include "testing/decoder_fixtures.h"
#include "testing/fixed_time_zone.h"
#include "testing/record_test_support.h"

#include <gtest/gtest.h>

namespace qd::research {
namespace {

using framework::fromJson;
using framework::Json;
using framework::toJson;

Json groupJson() {
    return Json::parse(R"({"id": 12.9, "userId": 1, "name": "A组", "scope": 2, "type": 3, "status": 0,
                           "projectId": 3, "subjectNavId": 0, "researchNavId": 5, "selected": false,
                           "autoNum": null})");
}

TEST(ResearchGroup, GoldenJson) {
    const auto group = fromJson<ResearchGroup>(groupJson());
    EXPECT_EQ(toJson(group).dump(),
              Json::parse(R"({"id":12,"userId":1,"name":"A组","description":null,"scope":2,"type":3,"status":0,
                  "projectId":3,"subjectNavId":0,"researchNavId":5,"showHealthy":1,"pushWithMsg":0,"startTime":null,
                  "endTime":null,"createTime":null,"updateTime":null,"selected":false,"subjectTags":"",
                  "researchTags":"","numPrefix":null,"autoNum":false,"phases":"0W"})")
                  .dump());
    Json textScope = groupJson();
    textScope["scope"] = "2";
    EXPECT_EQ(test::failedKey([&] { fromJson<ResearchGroup>(textScope); }), "scope");
    Json numberSelected = groupJson();
    numberSelected["selected"] = 1;
    EXPECT_EQ(test::failedKey([&] { fromJson<ResearchGroup>(numberSelected); }), "selected");
}

TEST(ResearchGroup, TimeTexts) {
    test::FixedTimeZone zone;
    auto group = fromJson<ResearchGroup>(groupJson());
    group.startTime = 1700000000000;
    group.endTime = -5;
    EXPECT_EQ(group.startTimeStr(), "23年11月15日");
    EXPECT_EQ(group.endTimeStr(), "/");
}

Json scheduleJson() {
    Json json = Json::object();
    for (const char* key : {"id", "userId", "projectId", "groupId", "jsonId", "flowType", "nodeId", "type", "productLine",
                            "status", "activeStartTime", "activeEndTime", "intervalTime", "planStartDay",
                            "planEndDay", "total", "startTime", "endTime", "pushEnable", "resetTime", "createTime",
                            "updateTime"}) {
        json[key] = 1;
    }
    json["ruleConfig"] = R"({"executeType": 2, "aliveTime": 600000})";
    json["updateTime"] = 1700000000000;
    return json;
}

TEST(TaskSchedule, DefaultsNestedSubjectAndRule) {
    const auto schedule = fromJson<TaskSchedule>(scheduleJson());
    EXPECT_EQ(schedule.timeType, 1);
    EXPECT_EQ(schedule.executeType, 1);
    EXPECT_EQ(schedule.resetIntervalTime, 1);
    EXPECT_EQ(schedule.resetIntervalUnit, 1);
    EXPECT_FALSE(schedule.userSubject);
    EXPECT_TRUE(schedule.valid);
    const Json written = toJson(schedule);
    EXPECT_EQ(written.size(), 29u);
    EXPECT_TRUE(written.at("userSubject").is_null());
    EXPECT_EQ(written.at("valid"), true);
    EXPECT_EQ(toJson(fromJson<TaskSchedule>(written)), written);

    const auto rule = schedule.rule();
    ASSERT_TRUE(rule);
    EXPECT_EQ(rule->executeType, 2);
    EXPECT_EQ(rule->aliveTime, 600000);
    EXPECT_EQ(rule->total, 1);

    Json withSubject = scheduleJson();
    withSubject["userSubject"] = Json::parse(R"({"id": 5, "name": "张三", "gender": 1, "age": 35, "groupId": 2,
        "status": 1, "baseTime": 1, "createTime": 2, "updateTime": 3})");
    withSubject["valid"] = false;
    const auto perSubject = fromJson<TaskSchedule>(withSubject);
    ASSERT_TRUE(perSubject.userSubject);
    EXPECT_EQ(perSubject.userSubject->name, "张三");
    EXPECT_FALSE(perSubject.valid);
    EXPECT_EQ(toJson(perSubject).at("userSubject").size(), 39u);

    for (const char* key : {"endTime", "ruleConfig", "nodeId"}) {
        Json missing = scheduleJson();
        missing.erase(key);
        EXPECT_EQ(test::failedKey([&] { fromJson<TaskSchedule>(missing); }), key);
    }
    Json badSubject = scheduleJson();
    badSubject["userSubject"] = "5";
    EXPECT_EQ(test::failedKey([&] { fromJson<TaskSchedule>(badSubject); }), "userSubject");

    test::FixedTimeZone zone;
    EXPECT_EQ(schedule.updateTimeStr(), "2023-11-15 06:13");
}

TEST(TaskRuleConfig, DefaultsAndTexts) {
    const auto empty = fromJson<TaskRuleConfig>(Json::object());
    EXPECT_EQ(toJson(empty).dump(), R"({"timeType":1,"executeType":1,"aliveTime":0,"total":1,"staticTimes":[]})");
    const auto times = fromJson<TaskRuleConfig>(Json::parse(R"({"staticTimes": [3600000.0, 7200000.7], "total": null})"));
    EXPECT_EQ(times.staticTimes, (QList<qint64>{3600000, 7200000}));
    EXPECT_EQ(times.total, 1);
    for (const char* bad : {"", "not json", "[1]", R"({"aliveTime": "10"})", R"({"staticTimes": ["1"]})"}) {
        EXPECT_FALSE(TaskRuleConfig::fromText(QString::fromUtf8(bad))) << bad;
    }
}

TEST(TaskScheduleQueryRes, MissingPushConfig) {
    for (const char* push : {"", R"(, "pushConfig": null)"}) {
        Json json = Json::parse(std::string(R"({"taskConfig": )") + scheduleJson().dump() + push + "}");
        const auto res = fromJson<TaskScheduleQueryRes>(json);
        EXPECT_TRUE(res.taskConfig);
        EXPECT_FALSE(res.pushConfig);
        EXPECT_EQ(test::keysOf(toJson(res)), (std::vector<std::string>{"taskConfig", "pushConfig"}));
    }
    EXPECT_EQ(test::failedKey([] { fromJson<TaskScheduleQueryRes>(Json::parse(R"({"pushConfig": 1})")); }),
              "pushConfig");
}

TEST(ResearchMember, GoldenJsonAndTime) {
    const auto member = fromJson<ResearchMember>(
        Json::parse(R"({"id": 1, "userId": 2, "projectId": 3, "userName": "王", "phone": "138"})"));
    EXPECT_EQ(toJson(member).dump(),
              R"({"id":1,"userId":2,"projectId":3,"userName":"王","phone":"138","createTime":null,"updateTime":null})");
    test::FixedTimeZone zone;
    EXPECT_EQ(member.createTimeStr(), "1970-01-01 08:00");
    EXPECT_EQ(test::failedKey([] {
                  fromJson<ResearchMember>(Json::parse(R"({"id": 1, "userId": 2, "projectId": 3, "userName": "王"})"));
              }),
              "phone");
}

TEST(ResearchProjectDetail, GroupsAndDutyMode) {
    Json json = Json::parse(R"({"id": 1, "name": "P", "description": "", "researchGroup": [], "startTime": 1, "endTime": 2})");
    const auto detail = fromJson<ResearchProjectDetail>(json);
    EXPECT_TRUE(detail.researchGroup.isEmpty());
    EXPECT_FALSE(detail.dutyMode);
    EXPECT_EQ(test::keysOf(toJson(detail)),
              (std::vector<std::string>{"id", "name", "description", "dutyMode", "researchGroup", "startTime", "endTime"}));
    json["researchGroup"] = Json::array({groupJson()});
    EXPECT_EQ(fromJson<ResearchProjectDetail>(json).researchGroup.at(0).id, 12);
    for (const Json& bad : {Json(nullptr), Json(Json::array({1}))}) {
        json["researchGroup"] = bad;
        EXPECT_THROW(fromJson<ResearchProjectDetail>(json), framework::JsonError);
    }
    json.erase("researchGroup");
    EXPECT_EQ(test::failedKey([&] { fromJson<ResearchProjectDetail>(json); }), "researchGroup");
}

TEST(ResearchStatistic, GroupIdsAndLineData) {
    const char* base = R"({"projectCount": 1, "groupCount": 2, "subjectCount": 3, "deviceCount": 4, "quizCount": 5,
                           "summaryCount": 6, "quizLineItems": [{"index": 0, "date": "05-01", "count": 2.5}],
                           "summaryLineItems": [])";
    const std::pair<std::string, QList<qint64>> cases[] = {
        {"", {-1}}, {R"(, "groupIds": null)", {-1}}, {R"(, "groupIds": [])", {}}, {R"(, "groupIds": [4.9, 5])", {4, 5}},
    };
    for (const auto& [extra, ids] : cases) {
        const auto statistic = fromJson<ResearchStatistic>(Json::parse(base + extra + "}"));
        // As vectors: Qt's own list comparison hands memcmp a null pointer for two empty lists.
        EXPECT_EQ(std::vector<qint64>(statistic.groupIds.begin(), statistic.groupIds.end()),
                  std::vector<qint64>(ids.begin(), ids.end()))
            << extra;
        EXPECT_FALSE(statistic.hasLineData());
        EXPECT_EQ(statistic.quizLineItems.at(0).count, 2);
    }
    auto statistic = fromJson<ResearchStatistic>(Json::parse(std::string(base) + "}"));
    statistic.summaryLineItems = statistic.quizLineItems;
    EXPECT_TRUE(statistic.hasLineData());
    EXPECT_EQ(toJson(statistic).size(), 9u);
    EXPECT_THROW(fromJson<ResearchStatistic>(Json::parse(R"({"projectCount": 1})")), framework::JsonError);
}

}  // namespace
}  // namespace qd::research

namespace qd::research {
namespace {

// The fuzz seeds of the research records are records the readers take.
TEST(ResearchFuzzSeeds, ReadAsRecords) {
    const auto seeds = test::fixtures::researchRecordTexts();
    ASSERT_EQ(seeds.size(), 6u);
    for (const std::string& seed : seeds) {
        EXPECT_FALSE(framework::parseJson(seed).is_discarded()) << seed;
    }
    const auto detail = fromJson<models::AdsPatientDetail>(framework::parseJson(seeds[0]));
    EXPECT_EQ(detail.admissions.at(0).taskBoards->size(), 1);
    EXPECT_EQ(fromJson<models::OraPatientVisit>(framework::parseJson(seeds[1])).profile->bedNo, "12A");
    const auto schedule = fromJson<TaskScheduleQueryRes>(framework::parseJson(seeds[3]));
    ASSERT_TRUE(schedule.taskConfig && schedule.taskConfig->rule());
    EXPECT_EQ(schedule.taskConfig->rule()->staticTimes, (QList<qint64>{3600000}));
    const auto merchant = fromJson<models::MerchantConfigData>(framework::parseJson(seeds[4]));
    EXPECT_EQ(merchant.maps.at(0).version, 3);
    EXPECT_EQ(merchant.providerOptions().size(), 1);
    const auto drawing = fromJson<models::HtpReport>(framework::parseJson(seeds[5]));
    EXPECT_EQ(drawing.data.type, 9);
    EXPECT_FALSE(drawing.reportHistory);
}

}  // namespace
}  // namespace qd::research
