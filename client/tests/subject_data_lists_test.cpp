#include "client/models/subject_data_details.h"
#include "client/models/subject_data_simples.h"
#include "framework/core/errors.h"
#include "testing/fixed_time_zone.h"
#include "testing/record_test_support.h"
#include "testing/subject_data_generator.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace qd::client {
namespace {

using framework::Json;

qint64 localMs(int year, int month, int day, int hour) {
    return QDateTime(QDate(year, month, day), QTime(hour, 0)).toMSecsSinceEpoch();
}

Json quiz(qint64 id, qint64 createTime) {
    return {{"id", id}, {"createTime", createTime}, {"userId", 1}};
}
Json summary(qint64 id, qint64 createTime) {
    return {{"id", id}, {"createTime", createTime}, {"userId", 1}};
}
Json report(qint64 id, qint64 createTime) {
    return {{"id", id},    {"text", "报告"}, {"createTime", createTime},
            {"jsonId", 1}, {"flowType", 7},  {"userId", 1}};
}

// Each section as "title: id id ...".
QStringList sectionsOf(const SubjectDataDetails& details) {
    QStringList sections;
    for (const SubjectDataDetailNavList& day : details.navList) {
        QStringList ids;
        for (const auto& record : day.items) {
            ids << QString::number(record->id);
        }
        sections << day.title + QStringLiteral(": ") + ids.join(u' ');
    }
    return sections;
}

TEST(SubjectDataDetails, ResetListMakesDaySectionsNewestFirst) {
    test::FixedTimeZone zone;
    struct Case {
        const char* name;
        Json json;
        QStringList sections;
    };
    const Case cases[] = {
        {"nothing",
         {{"quizList", Json::array()}, {"summaryList", Json::array()}, {"reportList", Json::array()}},
         {}},
        {"two days",
         {{"quizList", Json::array({quiz(1, localMs(2024, 5, 3, 9)), quiz(2, localMs(2024, 5, 2, 20))})},
          {"summaryList", Json::array({summary(3, localMs(2024, 5, 3, 18))})},
          {"reportList", Json::array()}},
         {QStringLiteral("2024 年 05 月 03 日: 3 1"), QStringLiteral("2024 年 05 月 02 日: 2")}},
        {"kinds mixed within a day, by time",
         {{"quizList", Json::array({quiz(1, localMs(2024, 5, 3, 9))})},
          {"summaryList", Json::array()},
          {"reportList",
           Json::array({report(2, localMs(2024, 5, 3, 10)), report(3, localMs(2024, 5, 3, 8))})}},
         {QStringLiteral("2024 年 05 月 03 日: 2 1 3")}},
        {"no creation time last",
         {{"quizList", Json::array({quiz(1, 0)})},
          {"summaryList", Json::array({summary(2, localMs(2024, 5, 3, 9)), summary(3, -4)})},
          {"reportList", Json::array()}},
         {QStringLiteral("2024 年 05 月 03 日: 2"), QStringLiteral("/: 1 3")}},
        {"a local date that spans two UTC dates",
         {{"quizList", Json::array({quiz(1, localMs(2024, 5, 3, 1)), quiz(2, localMs(2024, 5, 3, 23))})},
          {"summaryList", Json::array()},
          {"reportList", Json::array()}},
         {QStringLiteral("2024 年 05 月 03 日: 2 1")}},
    };
    for (const Case& c : cases) {
        auto details = framework::fromJson<SubjectDataDetails>(c.json);
        EXPECT_TRUE(details.navList.isEmpty()) << c.name << ": nothing before resetList";
        details.resetList();
        EXPECT_EQ(sectionsOf(details), c.sections) << c.name;
        details.resetList();
        EXPECT_EQ(sectionsOf(details), c.sections) << c.name << ": not doubled";
        EXPECT_EQ(details.isEmpty(), c.sections.isEmpty()) << c.name;
    }
}

TEST(SubjectDataDetails, ReaderAndWriter) {
    const Json good = test::SubjectDataGenerator(21).subjectDataDetails(3);
    auto details = framework::fromJson<SubjectDataDetails>(good);
    details.resetList();
    EXPECT_EQ(details.mergedList.size(), 9);
    const Json written = framework::toJson(details);
    EXPECT_EQ(test::keysOf(written), (std::vector<std::string>{"quizList", "summaryList", "reportList"}));
    EXPECT_EQ(framework::toJson(framework::fromJson<SubjectDataDetails>(written)), written);
    for (const char* key : {"quizList", "summaryList", "reportList"}) {
        Json missing = good;
        missing.erase(key);
        EXPECT_EQ(test::failedKey([&] { framework::fromJson<SubjectDataDetails>(missing); }),
                  QString::fromLatin1(key));
        Json null = good;
        null[key] = nullptr;
        EXPECT_EQ(test::failedKey([&] { framework::fromJson<SubjectDataDetails>(null); }),
                  QString::fromLatin1(key));
    }
    Json badItem = good;
    badItem["reportList"][0].erase("flowType");
    EXPECT_EQ(test::failedKey([&] { framework::fromJson<SubjectDataDetails>(badItem); }),
              QStringLiteral("reportList[0].flowType"));
}

TEST(SubjectDataSimples, ReaderWriterAndEmptiness) {
    const Json good = test::SubjectDataGenerator(22).subjectDataSimples(2);
    const auto simples = framework::fromJson<SubjectDataSimples>(good);
    EXPECT_EQ(simples.quizList.size(), 2);
    EXPECT_EQ(framework::toJson(framework::fromJson<SubjectDataSimples>(framework::toJson(simples))),
              framework::toJson(simples));
    Json oneSummary = good;
    oneSummary["quizList"] = Json::array();
    oneSummary["summaryList"].erase(1);
    EXPECT_FALSE(framework::fromJson<SubjectDataSimples>(oneSummary).isEmpty());
    EXPECT_TRUE(framework::fromJson<SubjectDataSimples>(
                    Json{{"quizList", Json::array()}, {"summaryList", Json::array()}})
                    .isEmpty());
    Json notList = good;
    notList["summaryList"] = Json::object();
    EXPECT_EQ(test::failedKey([&] { framework::fromJson<SubjectDataSimples>(notList); }),
              QStringLiteral("summaryList"));
    Json notObject = good;
    notObject["quizList"] = Json::array({1});
    EXPECT_EQ(test::failedKey([&] { framework::fromJson<SubjectDataSimples>(notObject); }),
              QStringLiteral("quizList[0]"));
}

}  // namespace
}  // namespace qd::client
