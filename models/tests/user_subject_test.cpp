#include "models/research/user_subject.h"

#include "framework/core/errors.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace qd::models {
namespace {

using framework::Json;

Json minimalSubject() {
    return Json::parse(R"({"id": 5, "name": "张三", "gender": 1, "age": 35.7, "groupId": 2, "status": 1,
                           "baseTime": 1700000000000, "createTime": 1700000000001, "updateTime": 1700000000002})");
}

TEST(UserSubject, AbsentKeysTakeTheirDefaults) {
    const auto subject = framework::fromJson<UserSubject>(minimalSubject());
    EXPECT_EQ(subject.userId, -1);
    EXPECT_EQ(subject.researchId, -1);
    EXPECT_EQ(subject.age, 35) << "integers keep the number's integer part";
    for (int figure : {subject.mainProgress, subject.mainAverage, subject.subProgress, subject.subAverage,
                       subject.taskProgress, subject.taskTotal}) {
        EXPECT_EQ(figure, -1);
    }
    EXPECT_FALSE(subject.clinicalId);
    EXPECT_FALSE(subject.assistantId);
    EXPECT_FALSE(subject.familyAge);
    EXPECT_FALSE(subject.subjectNum);
}

TEST(UserSubject, RequiredKeysAndTypesAreChecked) {
    for (const char* key :
         {"id", "name", "gender", "age", "groupId", "status", "baseTime", "createTime", "updateTime"}) {
        Json missing = minimalSubject();
        missing.erase(key);
        EXPECT_THROW(framework::fromJson<UserSubject>(missing), framework::JsonError) << key;
    }
    Json nullGender = minimalSubject();
    nullGender["gender"] = nullptr;
    EXPECT_THROW(framework::fromJson<UserSubject>(nullGender), framework::JsonError);
    Json textAge = minimalSubject();
    textAge["age"] = "35";
    EXPECT_THROW(framework::fromJson<UserSubject>(textAge), framework::JsonError);
    Json numberName = minimalSubject();
    numberName["subjectNum"] = 12;
    EXPECT_THROW(framework::fromJson<UserSubject>(numberName), framework::JsonError);
}

TEST(UserSubject, WritesAll39KeysAndReadsBackTheSameValues) {
    Json full = minimalSubject();
    full["remark"] = nullptr;
    full["subjectNum"] = "S-01";
    full["clinicalId"] = 9;
    full["familyAge"] = 61;
    full["taskTotal"] = 4;
    const auto subject = framework::fromJson<UserSubject>(full);
    const Json written = framework::toJson(subject);
    ASSERT_EQ(written.size(), 39u);
    EXPECT_EQ(written.begin().key(), "id");
    EXPECT_TRUE(written.at("remark").is_null());
    EXPECT_EQ(written.at("age"), 35);
    const Json again = framework::toJson(framework::fromJson<UserSubject>(written));
    EXPECT_EQ(again, written);
}

TEST(UserSubject, DisplayTexts) {
    UserSubject subject;
    EXPECT_EQ(subject.phoneNumberHide(), "未绑定");
    subject.phoneNumber = "13812345678";
    EXPECT_EQ(subject.phoneNumberHide(), "138****5678");
    subject.phoneNumber = "1381234567";
    EXPECT_EQ(subject.phoneNumberHide(), "1381234567");
    subject.phoneNumber = "";
    EXPECT_EQ(subject.phoneNumberHide(), "");

    EXPECT_EQ(subject.subjectNumStr(), "无编号");
    subject.subjectNum = "";
    EXPECT_EQ(subject.subjectNumStr(), "无编号");
    subject.subjectNum = "A7";
    EXPECT_EQ(subject.subjectNumStr(), "A7");

    EXPECT_FALSE(subject.hasIndex());
    subject.subjectIndex = "idx";
    EXPECT_TRUE(subject.hasIndex());

    subject.baseTime = QDateTime(QDate(2025, 3, 14), QTime(9, 5)).toMSecsSinceEpoch();
    EXPECT_EQ(subject.baseTimeStr(), "2025-03-14 09:05");
}

TEST(UserSubject, DayKeysDropTheYearsLeadingZeros) {
    EXPECT_EQ(UserSubject::dayKey(QDateTime(QDate(2025, 3, 14), QTime(12, 0)).toMSecsSinceEpoch()), "250314");
    EXPECT_EQ(UserSubject::dayKey(QDateTime(QDate(2005, 11, 2), QTime(12, 0)).toMSecsSinceEpoch()), "51102");
}

TEST(UserSubject, ActivityMapsCoverTheLastSevenDaysTodayFirst) {
    const QString today = UserSubject::dayKey(QDateTime::currentMSecsSinceEpoch());
    for (const std::optional<QString>& text :
         {std::optional<QString>(), std::optional<QString>(""), std::optional<QString>("{}")}) {
        UserSubject subject;
        subject.reportActivity = text;
        const ActivityMap& map = subject.reportActivityMap();
        ASSERT_EQ(map.size(), 7);
        EXPECT_EQ(map.first().first, today);
        for (const auto& entry : map) {
            EXPECT_EQ(entry.second, 0);
        }
    }
    UserSubject subject;
    subject.deviceActivity = QStringLiteral(R"({"%1": 3, "990101": 8})").arg(today);
    const ActivityMap& map = subject.deviceActivityMap();
    EXPECT_EQ(map.first(), qMakePair(today, qint64(3)));
    EXPECT_EQ(map.at(1).second, 0);
    subject.deviceActivity = QStringLiteral(R"({"%1": 9})").arg(today);
    EXPECT_EQ(subject.deviceActivityMap().first().second, 3) << "computed once per record";
}

}  // namespace
}  // namespace qd::models
