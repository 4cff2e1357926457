#include "framework/core/errors.h"
#include "framework/core/json_parse.h"
#include "framework/models/common/time_format.h"
#include "models/devices/device_merge_detail_data.h"
#include "models/research/convert_to_user_data.h"
#include "models/research/local_days.h"
#include "models/research/user_detail_merge.h"
#include "models/research/user_merge_stat.h"
#include "models/research/user_quiz_data_details.h"
#include "models/research/user_quiz_detail.h"
#include "models/research/user_report.h"
#include "models/research/user_session.h"
#include "models/research/user_task_merge_data.h"
#include "testing/decoder_fixtures.h"
#include "testing/fake_clock.h"
#include "testing/fixed_time_zone.h"
#include "testing/log_capture.h"
#include "testing/record_test_support.h"
#include "testing/subject_data_generator.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace qd::models {
namespace {

using framework::Json;
using test::failedKey;

qint64 localMs(int year, int month, int day, int hour, int minute = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute)).toMSecsSinceEpoch();
}

Json summaryJson(qint64 id, const char* text, qint64 createTime, qint64 jsonId = 601,
                 const char* summary = "") {
    return {{"id", id},    {"text", text},     {"createTime", createTime},
            {"userId", 1}, {"jsonId", jsonId}, {"summary", summary}};
}

Json quizJson(qint64 id, const char* text, qint64 createTime) {
    return {{"id", id}, {"text", text}, {"createTime", createTime}, {"userId", 1}};
}

Json mergeJson(Json quizzes, Json summaries) {
    return {{"userTaskList", Json::array()},
            {"userQuizList", std::move(quizzes)},
            {"userSummaryList", std::move(summaries)},
            {"questionMaps", Json::object()},
            {"dimMaps", Json::object()}};
}

QList<qint64> idsOf(const QList<framework::UserDataPtr>& records) {
    QList<qint64> ids;
    for (const auto& record : records) {
        ids << record->id;
    }
    return ids;
}

TEST(UserTaskMergeData, ReaderRefusesMissingAndMisshapenKeys) {
    const Json good = test::SubjectDataGenerator(11).taskMergeData(3, 4, 5);
    const auto data = framework::fromJson<UserTaskMergeData>(good);
    EXPECT_EQ(data.userTaskList.size(), 3);
    EXPECT_EQ(data.questionMaps.value(501).size(), 4);
    EXPECT_EQ(data.dimMaps.value(503).size(), 3);
    EXPECT_EQ(framework::toJson(framework::fromJson<UserTaskMergeData>(framework::toJson(data))),
              framework::toJson(data));

    for (const char* key : {"userTaskList", "userQuizList", "userSummaryList", "questionMaps", "dimMaps"}) {
        Json missing = good;
        missing.erase(key);
        EXPECT_EQ(failedKey([&] { framework::fromJson<UserTaskMergeData>(missing); }),
                  QString::fromLatin1(key));
        Json wrong = good;
        wrong[key] = "[]";
        EXPECT_EQ(failedKey([&] { framework::fromJson<UserTaskMergeData>(wrong); }),
                  QString::fromLatin1(key));
    }
    Json notObject = good;
    notObject["userQuizList"] = Json::array({1});
    EXPECT_NE(failedKey([&] { framework::fromJson<UserTaskMergeData>(notObject); }),
              QStringLiteral("<read>"));
    Json badMapKey = good;
    badMapKey["questionMaps"] = Json{{"12a", Json::array()}};
    EXPECT_NE(failedKey([&] { framework::fromJson<UserTaskMergeData>(badMapKey); }),
              QStringLiteral("<read>"));
}

TEST(UserTaskMergeData, ListDropsASummaryOnlyForTheSameTextOnTheSameLocalDate) {
    test::FixedTimeZone zone;
    struct Case {
        const char* name;
        Json summaries;
        QList<qint64> kept;  // ids, oldest first
    };
    const Case cases[] = {
        {"same text, same day",
         Json::array({summaryJson(1, "情绪记录", localMs(2024, 5, 3, 9)),
                      summaryJson(2, "情绪记录", localMs(2024, 5, 3, 18))}),
         {1}},
        {"other text, same day",
         Json::array({summaryJson(1, "情绪记录", localMs(2024, 5, 3, 9)),
                      summaryJson(2, "睡眠记录", localMs(2024, 5, 3, 18))}),
         {1, 2}},
        {"same text, next day",
         Json::array({summaryJson(1, "情绪记录", localMs(2024, 5, 3, 23, 59)),
                      summaryJson(2, "情绪记录", localMs(2024, 5, 4, 0, 1))}),
         {1, 2}},
        {"same text, same month and day of another year",
         Json::array({summaryJson(1, "情绪记录", localMs(2023, 5, 3, 9)),
                      summaryJson(2, "情绪记录", localMs(2024, 5, 3, 9))}),
         {1, 2}},
        {"one local date over two UTC dates",
         Json::array({summaryJson(1, "情绪记录", localMs(2024, 5, 3, 0, 30)),
                      summaryJson(2, "情绪记录", localMs(2024, 5, 3, 23))}),
         {1}},
        {"times of 0 or less share one date",
         Json::array({summaryJson(1, "情绪记录", 0), summaryJson(2, "情绪记录", -5)}),
         {1}},
        {"an earlier text of the day, not only the last one",
         Json::array({summaryJson(1, "A", localMs(2024, 5, 3, 8)),
                      summaryJson(2, "B", localMs(2024, 5, 3, 9)),
                      summaryJson(3, "A", localMs(2024, 5, 3, 10))}),
         {1, 2}},
    };
    for (const Case& c : cases) {
        const auto data = framework::fromJson<UserTaskMergeData>(mergeJson(Json::array(), c.summaries));
        EXPECT_EQ(idsOf(data.list()), c.kept) << c.name;
    }

    // Results are never dropped, and everything comes oldest first.
    const auto data = framework::fromJson<UserTaskMergeData>(
        mergeJson(Json::array({quizJson(10, "PHQ-9", localMs(2024, 5, 3, 12)),
                               quizJson(11, "PHQ-9", localMs(2024, 5, 3, 7))}),
                  Json::array({summaryJson(1, "PHQ-9", localMs(2024, 5, 3, 9)),
                               summaryJson(2, "PHQ-9", localMs(2024, 5, 3, 10))})));
    EXPECT_EQ(idsOf(data.list()), (QList<qint64>{11, 1, 10}));
}

TEST(UserTaskMergeData, ListIsKeptUntilCleaned) {
    auto data = framework::fromJson<UserTaskMergeData>(test::SubjectDataGenerator(5).taskMergeData(2, 6, 6));
    const QList<framework::UserDataPtr>& first = data.list();
    const auto* storage = first.constData();
    EXPECT_EQ(data.list().constData(), storage) << "the same list on the second call";
    const QList<qint64> ids = idsOf(first);
    data.userQuizList.clear();
    EXPECT_EQ(idsOf(data.list()), ids) << "kept until cleaned";
    data.clean();
    EXPECT_EQ(data.list().size(), 4) << "rebuilt: six summaries, two of them repeats";

    UserTaskMergeData tasksOnly =
        framework::fromJson<UserTaskMergeData>(test::SubjectDataGenerator(5).taskMergeData(3, 0, 0));
    EXPECT_TRUE(tasksOnly.isEmpty());
    EXPECT_FALSE(tasksOnly.isNotEmpty());
    EXPECT_TRUE(tasksOnly.list().isEmpty());
    tasksOnly.userQuizList.append(std::make_shared<UserQuiz>());
    EXPECT_EQ(tasksOnly.list().size(), 1) << "an empty result is built again";
}

TEST(UserTaskMergeData, QueryMaxSummaryTakesTheLongestAndOnATieTheLater) {
    const char* one = R"([{"nodeId": 1, "icon": "", "key": "a", "value": 1}])";
    const char* two =
        R"([{"nodeId": 1, "icon": "", "key": "a", "value": 1}, {"nodeId": 2, "icon": "", "key": "b", "value": 2}])";
    const auto data = framework::fromJson<UserTaskMergeData>(mergeJson(
        Json::array(), Json::array({summaryJson(1, "a", 1, 601, one), summaryJson(2, "b", 2, 601, two),
                                    summaryJson(3, "c", 3, 601, two), summaryJson(4, "d", 4, 601, one),
                                    summaryJson(5, "e", 5, 602, one), summaryJson(6, "f", 6, 602, one)})));
    EXPECT_EQ(data.queryMaxSummary(601)->id, 3);
    EXPECT_EQ(data.queryMaxSummary(602)->id, 6);
    EXPECT_EQ(data.queryMaxSummary(999), nullptr);

    const auto broken = framework::fromJson<UserTaskMergeData>(
        mergeJson(Json::array(), Json::array({summaryJson(1, "a", 1, 601, "{")})));
    EXPECT_THROW(broken.queryMaxSummary(601), framework::JsonError);
}

TEST(UserDetailMerge, ListsAllThreeKindsOldestFirst) {
    const Json json{{"userQuizList", Json::array({quizJson(1, "q", 300)})},
                    {"userSummaryList", Json::array({summaryJson(2, "s", 100)})},
                    {"statRecognizeList", Json::array({{{"id", 3},
                                                        {"text", "t"},
                                                        {"createTime", 200},
                                                        {"userId", 1},
                                                        {"chatId", 2},
                                                        {"keyword", "失眠"},
                                                        {"level", 2}}})}};
    const auto merge = framework::fromJson<UserDetailMerge>(json);
    EXPECT_EQ(idsOf(merge.list()), (QList<qint64>{2, 3, 1}));
    EXPECT_TRUE(merge.isNotEmpty());
    EXPECT_EQ(framework::toJson(framework::fromJson<UserDetailMerge>(framework::toJson(merge))),
              framework::toJson(merge));
    for (const char* key : {"userQuizList", "userSummaryList", "statRecognizeList"}) {
        Json missing = json;
        missing.erase(key);
        EXPECT_EQ(failedKey([&] { framework::fromJson<UserDetailMerge>(missing); }),
                  QString::fromLatin1(key));
    }
    EXPECT_TRUE(framework::fromJson<UserDetailMerge>(Json{{"userQuizList", Json::array()},
                                                          {"userSummaryList", Json::array()},
                                                          {"statRecognizeList", Json::array()}})
                    .isEmpty());
    EXPECT_EQ(
        framework::fromJson<UserDetailMerge>(test::SubjectDataGenerator(2).detailMerge(5)).list().size(), 15);
}

DwdDeviceSleepData night(qint64 start, const char* codes) {
    return DwdDeviceSleepData(1, start, QString::fromLatin1(codes), 1);
}

TEST(UserMergeStat, FiguresOfHeartRateOxygenStepsAndSleep) {
    test::FixedTimeZone zone;
    test::FakeClock clock(localMs(2024, 6, 1, 12));
    struct Case {
        const char* name;
        DeviceMergeDetailData data;
        std::vector<std::pair<QString UserMergeStat::*, const char*>> expected;
    };
    DeviceMergeDetailData heart;
    heart.heartRateList = QList<DwdDeviceStaticHeartData>{{1, localMs(2024, 5, 3, 9), 60, false},
                                                          {1, localMs(2024, 5, 4, 9), 61, false}};
    DeviceMergeDetailData oxygen;
    oxygen.spo2List = QList<DwdDeviceSpo2Data>{{1, 5, 97, false}, {1, 6, 93, false}};
    DeviceMergeDetailData oneNight;
    oneNight.sleepList = QList<DwdDeviceSleepData>{night(localMs(2024, 5, 3, 23), "1,1,2,3,5,0")};
    DeviceMergeDetailData fifthOfTwoMonths;
    fifthOfTwoMonths.sleepList = QList<DwdDeviceSleepData>{night(localMs(2024, 1, 5, 23), "1,1,1,1"),
                                                           night(localMs(2024, 2, 5, 23), "2,2")};
    DeviceMergeDetailData oneDateTwoRecords;
    oneDateTwoRecords.sleepList = QList<DwdDeviceSleepData>{night(localMs(2024, 1, 5, 1), "1,1,1,1"),
                                                            night(localMs(2024, 1, 5, 23), "2,2")};
    DeviceMergeDetailData emptyCodes;
    emptyCodes.sleepList = QList<DwdDeviceSleepData>{night(localMs(2024, 1, 5, 23), "")};
    const Case cases[] = {
        {"two heart rates",
         heart,
         {{&UserMergeStat::avgHeartRate, "61"},
          {&UserMergeStat::minHeartRate, "60"},
          {&UserMergeStat::maxHeartRate, "61"},
          {&UserMergeStat::avgSleep, "--"}}},
        {"blood oxygen",
         oxygen,
         {{&UserMergeStat::minBloodOxygen, "93"},
          {&UserMergeStat::maxBloodOxygen, "97"},
          {&UserMergeStat::avgHeartRate, "--"}}},
        {"one night",
         oneNight,
         {{&UserMergeStat::avgDeepSleep, "0时2分"},
          {&UserMergeStat::avgLightSleep, "0时1分"},
          {&UserMergeStat::avgRemSleep, "0时1分"},
          {&UserMergeStat::avgSleep, "0时6分"}}},
        {"the 5th of two months are two nights",
         fifthOfTwoMonths,
         {{&UserMergeStat::avgSleep, "0时3分"},
          {&UserMergeStat::avgDeepSleep, "0时2分"},
          {&UserMergeStat::avgLightSleep, "0时1分"}}},
        {"two records of one date are one night", oneDateTwoRecords, {{&UserMergeStat::avgSleep, "0时6分"}}},
        {"no codes", emptyCodes, {{&UserMergeStat::avgSleep, "--"}, {&UserMergeStat::avgDeepSleep, "--"}}},
    };
    for (const Case& c : cases) {
        const UserMergeStat stat = UserMergeStat::generateStatList(c.data, clock);
        for (const auto& [member, text] : c.expected) {
            EXPECT_EQ(stat.*member, QString::fromUtf8(text)) << c.name;
        }
        ASSERT_EQ(stat.statList.size(), 14) << c.name;
        EXPECT_EQ(std::count_if(stat.statList.cbegin(), stat.statList.cend(),
                                [](const UserMergeStatItem& item) { return item.isHeader; }),
                  3);
    }

    const UserMergeStat heartOnly = UserMergeStat::generateStatList(heart, clock);
    EXPECT_EQ(heartOnly.startTimeString(), QStringLiteral("2024-05-03"));
    EXPECT_EQ(heartOnly.endTimeString(), QStringLiteral("2024-05-04"));
    EXPECT_EQ(
        heartOnly.toString(),
        QStringLiteral("时间范围：2024-05-03 - 2024-05-04\n平均心率：61\n最低心率：60\n最高心率：61\n"
                       "最低血氧：--\n最高血氧：--\n平均步数：--\n最高步数：--\n均眼动：--\n均浅睡：--\n"
                       "均深睡：--\n均睡眠：--\n"));
    EXPECT_EQ(heartOnly.statList[3], (UserMergeStatItem{QStringLiteral("血氧"), QString(), true}));

    DeviceMergeDetailData stepsOnly;
    stepsOnly.totalStepList = QList<DwdDeviceTotalStepData>{{1, 0, 3000}, {1, 0, 4001}};
    const UserMergeStat steps = UserMergeStat::generateStatList(stepsOnly, clock);
    EXPECT_TRUE(steps.isEmpty);
    EXPECT_EQ(steps.toString(), QString());
    EXPECT_EQ(steps.avgStep, QStringLiteral("3501"));
    EXPECT_EQ(steps.maxStep, QStringLiteral("4001"));

    const UserMergeStat nothing = UserMergeStat::generateStatList(DeviceMergeDetailData{}, clock);
    EXPECT_EQ(nothing.endTimeString(), QStringLiteral("/"));
    EXPECT_EQ(nothing.startTimeString(), QStringLiteral("2024-06-01")) << "starts at the current time";
}

TEST(UserMergeStat, ABadSleepPieceIsLoggedAndItsRecordLeftOut) {
    test::FixedTimeZone zone;
    DeviceMergeDetailData data;
    data.sleepList = QList<DwdDeviceSleepData>{night(localMs(2024, 1, 5, 23), "1,x,1"),
                                               night(localMs(2024, 1, 6, 23), "1,1")};
    test::LogCapture log("quillondesk.models.research");
    const UserMergeStat stat = UserMergeStat::generateStatList(data);
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_EQ(log.lines()[0].type, QtWarningMsg);
    EXPECT_TRUE(log.text().startsWith(QStringLiteral("转换睡眠时间出现错误 "))) << log.text().toStdString();
    EXPECT_FALSE(log.text().contains(QStringLiteral("1,x,1"))) << "no codes of a subject in the log";
    // The bad record's night still counts: two codes over two nights.
    EXPECT_EQ(stat.avgDeepSleep, QStringLiteral("0时1分"));
    EXPECT_EQ(stat.avgSleep, QStringLiteral("0时1分"));
    EXPECT_EQ(stat.endTimeString(), QStringLiteral("2024-01-06"));
}

TEST(UserMergeStat, GeneratedMonthsOfMinuteData) {
    test::FixedTimeZone zone;
    const DeviceMergeDetailData data = test::SubjectDataGenerator(9).wearableLists(30);
    const UserMergeStat stat = UserMergeStat::generateStatList(data);
    EXPECT_FALSE(stat.isEmpty);
    EXPECT_EQ(stat.startTimeString(), QStringLiteral("2024-05-03"));
    const qint64 last = std::max(data.heartRateList->last().recordTime, data.sleepList->last().recordTime);
    EXPECT_EQ(stat.endTimeString(),
              framework::formatTime(last, QStringLiteral("/"), QStringLiteral("yyyy-MM-dd")));
    const int hours = stat.avgSleep.section(QStringLiteral("时"), 0, 0).toInt();
    EXPECT_GE(hours, 5);
    EXPECT_LE(hours, 9);
}

TEST(QuizDetails, ReadersAndWriters) {
    const Json detail = test::SubjectDataGenerator(4).quizDetail(3);
    const auto read = framework::fromJson<UserQuizDetail>(detail);
    EXPECT_EQ(read.userQuizList.size(), 3);
    EXPECT_EQ(framework::toJson(framework::fromJson<UserQuizDetail>(framework::toJson(read))),
              framework::toJson(read));

    Json noResults = detail;
    noResults["userQuizList"] = Json::array();
    const auto empty = framework::fromJson<UserQuizDetail>(noResults);
    EXPECT_TRUE(empty.userQuizList.isEmpty());
    EXPECT_EQ(empty.questionList.size(), 4);
    EXPECT_EQ(empty.dimList.size(), 3);

    Json badItem = detail;
    badItem["userQuizList"][1].erase("id");
    EXPECT_EQ(failedKey([&] { framework::fromJson<UserQuizDetail>(badItem); }),
              QStringLiteral("userQuizList[1].id"));

    Json one{{"quiz", detail["userQuizList"][0]},
             {"questionList", detail["questionList"]},
             {"dimList", detail["dimList"]}};
    const auto single = framework::fromJson<UserQuizDataDetails>(one);
    EXPECT_EQ(framework::toJson(framework::fromJson<UserQuizDataDetails>(framework::toJson(single))),
              framework::toJson(single));
    EXPECT_EQ(test::keysOf(framework::toJson(single)),
              (std::vector<std::string>{"quiz", "questionList", "dimList"}));
    Json noQuiz = one;
    noQuiz.erase("quiz");
    EXPECT_EQ(failedKey([&] { framework::fromJson<UserQuizDataDetails>(noQuiz); }), QStringLiteral("quiz"));
    Json quizWithoutUser = one;
    quizWithoutUser["quiz"].erase("userId");
    EXPECT_EQ(failedKey([&] { framework::fromJson<UserQuizDataDetails>(quizWithoutUser); }),
              QStringLiteral("quiz.userId"));
    Json quizNotObject = one;
    quizNotObject["quiz"] = Json::array();
    EXPECT_EQ(failedKey([&] { framework::fromJson<UserQuizDataDetails>(quizNotObject); }),
              QStringLiteral("quiz"));
}

}  // namespace
}  // namespace qd::models

namespace qd::models {
namespace {

TEST(LocalDays, AgreesWithTheLocalDateAcrossClockChanges) {
    for (const char* zoneName :
         {"Asia/Shanghai", "Europe/Berlin", "America/New_York", "Australia/Lord_Howe"}) {
        test::FixedTimeZone zone(zoneName);
        const qint64 from = localMs(2024, 3, 1, 0);
        const qint64 to = localMs(2024, 11, 30, 0);
        const LocalDays days(from, to);
        const QDate epoch(1970, 1, 1);
        // Every 37 minutes through the year's clock changes, and some times outside the range.
        for (qint64 time = from - 3 * 86'400'000LL; time < to + 3 * 86'400'000LL; time += 37 * 60'000 + 11) {
            ASSERT_EQ(days.dayOf(time), epoch.daysTo(QDateTime::fromMSecsSinceEpoch(time).date()))
                << zoneName << " " << time;
        }
        EXPECT_EQ(days.dayOf(0), LocalDays::kNoDay);
        EXPECT_EQ(days.dayOf(-5), LocalDays::kNoDay);
    }
}

}  // namespace
}  // namespace qd::models

namespace qd::models {
namespace {

// The fuzz seeds of a subject's records fail or read as their comment says.
TEST(SubjectFuzzSeeds, ReadAsDescribed) {
    test::FixedTimeZone zone;
    const auto seeds = test::fixtures::subjectRecordTexts();
    ASSERT_EQ(seeds.size(), 6u);
    const auto session =
        std::dynamic_pointer_cast<const UserSession>(convertToUserData(framework::parseJson(seeds[0])));
    ASSERT_TRUE(session);
    EXPECT_EQ(session->id, 2);
    EXPECT_THROW(session->toPrompts(), framework::JsonError);
    EXPECT_THROW(framework::fromJson<UserReport>(framework::parseJson(seeds[1])).header(),
                 framework::JsonError);
    EXPECT_EQ(failedKey([&] { framework::fromJson<UserTaskMergeData>(framework::parseJson(seeds[2])); }),
              QStringLiteral("dimMaps"));
    const auto merged = framework::fromJson<UserTaskMergeData>(framework::parseJson(seeds[3]));
    EXPECT_EQ(merged.list().size(), 2) << "the second summary repeats the first at a time below 1";
    EXPECT_THROW(merged.queryMaxSummary(3), framework::JsonError);
    const auto wearables = framework::fromJson<DeviceMergeDetailData>(framework::parseJson(seeds[5]));
    test::LogCapture log("quillondesk.models.research");
    const UserMergeStat stat = UserMergeStat::generateStatList(wearables);
    EXPECT_EQ(log.lines().size(), 1);
    EXPECT_EQ(stat.avgSleep, QStringLiteral("0时1分")) << "two nights, two codes";
    EXPECT_EQ(stat.avgHeartRate, QStringLiteral("60"));
}

}  // namespace
}  // namespace qd::models
