#include "framework/core/errors.h"
#include "framework/core/record.h"
#include "framework/models/common/display_colors.h"
#include "framework/models/common/time_format.h"
#include "framework/models/user_data/common_user_data.h"
#include "framework/models/user_data/user_data_factory.h"
#include "framework/models/user_data/user_message.h"
#include "framework/models/user_data/user_project.h"
#include "framework/models/user_data/user_task.h"
#include "framework/models/user_data/user_task_status.h"
#include "framework/models/user_data/user_task_with_undone_cnt.h"

#include "testing/record_test_support.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

#include <functional>
#include <ostream>
#include <string>
#include <typeinfo>
#include <vector>

namespace qd::framework {
namespace {

using qd::test::failedKey;
using qd::test::keysOf;

UserDataPtr readUserData(const char* json) {
    return UserDataFactory::shared().read(Json::parse(json));
}

// The same object read as each framework kind.
struct KindDefaults {
    const char* kind;
    std::function<UserDataPtr(const Json&)> read;
    qint64 userId;
    qint64 jsonId;
    int flowType;
    std::optional<int> type;
    std::optional<qint64> startTime;
    std::optional<qint64> endTime;
};

template <class Kind>
std::function<UserDataPtr(const Json&)> readAs() {
    return [](const Json& json) -> UserDataPtr { return std::make_shared<Kind>(fromJson<Kind>(json)); };
}

TEST(UserDataKinds, MissingKeysTakeEachKindsDefaults) {
    const KindDefaults cases[] = {
        {"CommonUserData", readAs<CommonUserData>(), -1, 0, 0, std::nullopt, std::nullopt, std::nullopt},
        {"UserTask", readAs<UserTask>(), 0, -1, -1, 0, std::nullopt, std::nullopt},
        {"UserMessage", readAs<UserMessage>(), 0, -1, -1, 0, 0, -1},
    };
    for (const KindDefaults& c : cases) {
        for (const char* json : {"{}", R"({"type":null,"startTime":null,"endTime":null,"tableName":null})"}) {
            const UserDataPtr record = c.read(Json::parse(json));
            SCOPED_TRACE(std::string(c.kind) + " " + json);
            EXPECT_EQ(record->tableName, QStringLiteral("unknown"));
            EXPECT_EQ(record->userId, c.userId);
            EXPECT_EQ(record->jsonId, c.jsonId);
            EXPECT_EQ(record->flowType, c.flowType);
            EXPECT_EQ(record->type, c.type);
            EXPECT_EQ(record->startTime, c.startTime);
            EXPECT_EQ(record->endTime, c.endTime);
            EXPECT_EQ(record->chatId, 0);
            EXPECT_EQ(record->twinId, -1);
            EXPECT_EQ(record->recordTime, QString());
        }
    }
}

TEST(UserDataKinds, FractionalTimeKeepsIntegerPart) {
    const UserDataPtr row = readUserData(R"({"startTime":1700000000000.5})");
    EXPECT_EQ(row->startTime, 1700000000000);
}

TEST(CommonUserData, RowWithoutTableNameWritesUnknown) {
    const UserDataPtr row = readUserData(R"({"id":3,"tableId":9})");
    const Json written = row->toJson();
    EXPECT_EQ(written["tableName"], "unknown");
    EXPECT_EQ(written["tableId"], 9);
    EXPECT_TRUE(written["resources"].is_null());
}

struct WriterCase {
    const char* kind;
    std::function<Json()> write;
    std::vector<std::string> keys;
};

void PrintTo(const WriterCase& c, std::ostream* os) {
    *os << c.kind;
}

class UserDataWriter : public ::testing::TestWithParam<WriterCase> {};

TEST_P(UserDataWriter, EmitsItsKeysInOrder) {
    EXPECT_EQ(keysOf(GetParam().write()), GetParam().keys);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, UserDataWriter,
    ::testing::Values(
        WriterCase{"CommonUserData",
                   [] { return CommonUserData().toJson(); },
                   {"id", "text", "createTime", "type", "title", "tableName", "dateTime", "recordTime",
                    "chatId", "jsonId", "flowType", "img", "userId", "twinId", "startTime", "endTime",
                    "tableId", "detail", "resources"}},
        WriterCase{
            "UserTask",
            [] { return UserTask().toJson(); },
            {"id",          "text",       "createTime",  "type",         "title",        "tableName",
             "dateTime",    "recordTime", "jsonId",      "flowType",     "img",          "userId",
             "startTime",   "endTime",    "description", "productLine",  "journeyId",    "groupId",
             "taskId",      "parentId",   "parentType",  "nodeId",       "contentType",  "mode",
             "status",      "timer",      "startupTime", "intervalTime", "deadlineTime", "latelyFinishTime",
             "finishTimer", "userName",   "detail"}},
        WriterCase{"UserTaskStatus",
                   [] { return UserTaskStatus().toJson(); },
                   {"id", "text", "createTime", "startTime", "endTime", "status", "latelyFinishTime", "img",
                    "description", "deadlineTime", "type"}},
        WriterCase{
            "UserMessage",
            [] { return UserMessage().toJson(); },
            {"id", "text", "createTime", "type", "title", "tableName", "dateTime", "jsonId", "flowType",
             "img", "userId", "startTime", "endTime", "product", "status", "updateTime", "detail"}},
        WriterCase{"UserProject",
                   [] { return toJson(UserProject()); },
                   {"id", "userId", "name", "description", "status", "startTime", "endTime", "createTime",
                    "finishCount", "totalCount", "showHealthy", "groupId", "dutyMode"}}),
    [](const auto& info) { return std::string(info.param.kind); });

TEST(UserTask, RoundTripLosesChatAndTwinIdsOnly) {
    const Json json = Json::parse(R"({"id":1,"text":"t","createTime":2,"type":3,"title":"ti",
        "tableName":"user_task","dateTime":4,"recordTime":"rt","jsonId":5,"flowType":6,"img":"i","userId":7,
        "startTime":8,"endTime":9,"description":"d","productLine":1,"journeyId":10,"groupId":11,"taskId":12,
        "parentId":13,"parentType":14,"nodeId":15,"contentType":5,"mode":16,"status":2,"timer":17,
        "startupTime":18,"intervalTime":19,"deadlineTime":20,"latelyFinishTime":21,"finishTimer":22,
        "userName":"u","detail":"de"})");
    UserTask task = fromJson<UserTask>(json);
    task.chatId = 99;
    task.twinId = 98;
    const Json written = task.toJson();
    EXPECT_EQ(written.dump(), json.dump());

    const UserTask again = fromJson<UserTask>(written);
    EXPECT_EQ(again.chatId, 0);
    EXPECT_EQ(again.twinId, -1);
    EXPECT_EQ(again.toJson().dump(), json.dump());
}

TEST(UserTaskStatus, RequiresItsKeysAndKeepsTypeAndPicture) {
    const char* const full = R"({"id":1,"text":"t","createTime":2,"status":3,"latelyFinishTime":4,
        "img":"p.png","description":"d","deadlineTime":5,"type":6})";
    const UserTaskStatus status = fromJson<UserTaskStatus>(Json::parse(full));
    EXPECT_EQ(status.type, 6);
    EXPECT_EQ(status.img, QStringLiteral("p.png"));
    EXPECT_EQ(status.typeName(), QStringLiteral("表单"));
    EXPECT_EQ(status.startTime, std::nullopt);
    EXPECT_EQ(status.tableName, QStringLiteral("unknown"));
    EXPECT_EQ(status.userId, -1);

    const auto without = [full](const char* key) {
        Json json = Json::parse(full);
        json.erase(key);
        return [json] { fromJson<UserTaskStatus>(json); };
    };
    EXPECT_EQ(failedKey(without("img")), QStringLiteral("img"));
    EXPECT_EQ(failedKey(without("type")), QStringLiteral("type"));
    EXPECT_EQ(failedKey(without("startTime")), QStringLiteral("<read>"));
    Json nullType = Json::parse(full);
    nullType["type"] = nullptr;
    EXPECT_EQ(failedKey([nullType] { fromJson<UserTaskStatus>(nullType); }), QStringLiteral("type"));
}

struct DispatchCase {
    const char* name;
    const char* json;
    const std::type_info* kind;
    const char* tableName;
};

void PrintTo(const DispatchCase& c, std::ostream* os) {
    *os << c.json;
}

class UserDataDispatch : public ::testing::TestWithParam<DispatchCase> {};

TEST_P(UserDataDispatch, PicksKindByTableName) {
    const UserDataPtr record = readUserData(GetParam().json);
    const UserData& ref = *record;
    EXPECT_TRUE(typeid(ref) == *GetParam().kind) << typeid(ref).name();
    EXPECT_EQ(record->tableName, QString::fromLatin1(GetParam().tableName));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UserDataDispatch,
    ::testing::Values(
        DispatchCase{"Task", R"({"tableName":"user_task"})", &typeid(UserTask), "user_task"},
        DispatchCase{"Message", R"({"tableName":"user_message"})", &typeid(UserMessage), "user_message"},
        DispatchCase{"UnknownName", R"({"tableName":"user_report"})", &typeid(CommonUserData), "user_report"},
        DispatchCase{"NameIsCaseSensitive", R"({"tableName":"User_Task"})", &typeid(CommonUserData),
                     "User_Task"},
        DispatchCase{"StatusNeverByName", R"({"tableName":"user_task_status"})", &typeid(CommonUserData),
                     "user_task_status"},
        DispatchCase{"MissingName", R"({"id":1})", &typeid(CommonUserData), "unknown"},
        DispatchCase{"NullName", R"({"tableName":null})", &typeid(CommonUserData), "unknown"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UserDataFactory, FailuresNameTheKeyOrElement) {
    EXPECT_EQ(failedKey([] { readUserData(R"({"tableName":5})"); }), QStringLiteral("tableName"));
    EXPECT_EQ(failedKey([] { readUserData(R"({"tableName":"user_task","status":"x"})"); }),
              QStringLiteral("status"));
    EXPECT_EQ(failedKey([] { UserDataFactory::shared().readList(Json::parse(R"([{}, 3])")); }),
              QStringLiteral("[1]"));
    EXPECT_THROW(UserDataFactory::shared().readList(Json::parse("{}")), JsonError);
}

// A kind another folder adds.
struct StatHeart : UserData {
    int heartRate = 0;
    static const RecordSchema<StatHeart>& schema() {
        static const RecordSchema<StatHeart> s{
            field<StatHeart>("id", &StatHeart::id),
            field<StatHeart>("heartRate", &StatHeart::heartRate),
        };
        return s;
    }
    Json toJson() const override { return schema().write(*this); }
    std::optional<int> tableDataType() const override { return 81; }
};

TEST(UserDataFactory, RegisteredKindsAreChosenAndMayReplaceEarlierOnes) {
    UserDataFactory factory;
    EXPECT_FALSE(factory.hasKind(QStringLiteral("stat_heart")));
    factory.registerKind<StatHeart>(QStringLiteral("stat_heart"));
    factory.registerKind<StatHeart>(QStringLiteral("user_message"));

    const QList<UserDataPtr> list = factory.readList(Json::parse(
        R"([{"tableName":"stat_heart","heartRate":61},{"tableName":"user_task"},{"tableName":"user_message"}])"));
    ASSERT_EQ(list.size(), 3);
    const auto* heart = dynamic_cast<const StatHeart*>(list[0].get());
    ASSERT_NE(heart, nullptr);
    EXPECT_EQ(heart->heartRate, 61);
    EXPECT_NE(dynamic_cast<const UserTask*>(list[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<const StatHeart*>(list[2].get()), nullptr);

    // A factory of one's own leaves the shared one alone.
    EXPECT_FALSE(UserDataFactory::shared().hasKind(QStringLiteral("stat_heart")));
}

struct UserDataPage {
    QList<UserDataPtr> result;
    static const RecordSchema<UserDataPage>& schema() {
        static const RecordSchema<UserDataPage> s{field("result", &UserDataPage::result)};
        return s;
    }
};

TEST(UserDataFactory, MixedListsInsideRecordsUseEachKindsWriter) {
    const UserDataPage page = fromJson<UserDataPage>(
        Json::parse(R"({"result":[{"tableName":"user_message","id":1},{"tableName":"x","id":2}]})"));
    ASSERT_EQ(page.result.size(), 2);
    EXPECT_EQ(page.result[0]->tableDataType(), 53);
    const Json written = toJson(page);
    EXPECT_EQ(written["result"][0].size(), 17u);  // the message's writer
    EXPECT_EQ(written["result"][1].size(), 19u);  // the generic row's writer
}

qint64 minutesFromNow(int minutes) {
    return QDateTime::currentMSecsSinceEpoch() + qint64(minutes) * 60 * 1000;
}

struct ColorCase {
    const char* name;
    qint64 createTime;
    int status;
    QColor color;
};

TEST(UserTaskAndMessage, GreyWhenCreatedInFutureOrExpired) {
    const ColorCase cases[] = {
        {"FutureEvenWhenRunning", minutesFromNow(1), 2, DisplayColors::grey()},
        {"Expired", minutesFromNow(-1), 4, DisplayColors::grey()},
        {"PastAndRunning", minutesFromNow(-1), 2, DisplayColors::blue()},
    };
    for (const ColorCase& c : cases) {
        UserTask task;
        task.createTime = c.createTime;
        task.status = c.status;
        UserMessage message;
        message.createTime = c.createTime;
        message.status = c.status;
        EXPECT_EQ(task.color(), c.color) << c.name;
        EXPECT_EQ(message.color(), c.color) << c.name;
    }
    EXPECT_EQ(CommonUserData().color(), DisplayColors::green());
}

TEST(UserTask, TypeNameByContentType) {
    const std::pair<int, const char*> cases[] = {
        {1, "对话"},    {4, "教学视频"}, {10, "呼吸"}, {11, "记录"}, {12, "引导"},
        {19, "虚拟人"}, {20, "待办"},    {21, "记录"}, {0, "记录"},  {-1, "记录"},
    };
    for (const auto& [contentType, name] : cases) {
        UserTask task;
        task.contentType = contentType;
        EXPECT_EQ(task.typeName(), QString::fromUtf8(name)) << contentType;
    }
}

TEST(UserData, BaseGetters) {
    CommonUserData row;
    row.title = QStringLiteral("晨间问卷");
    EXPECT_EQ(row.label(), QStringLiteral("晨间问卷"));
    EXPECT_EQ(row.typeName(), QStringLiteral("未知"));
    EXPECT_EQ(row.tableDataType(), std::nullopt);
    row.type = 0;
    EXPECT_EQ(row.typeName(), QStringLiteral("表单"));
    EXPECT_EQ(UserMessage().tableDataType(), 53);
    EXPECT_EQ(UserTask().tableDataType(), std::nullopt);
}

qint64 localTime(int year, int month, int day, int hour, int minute) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute)).toMSecsSinceEpoch();
}

TEST(UserTask, TimeTexts) {
    UserTask task;
    EXPECT_EQ(task.latelyFinishTimeStr(), QStringLiteral("/"));
    EXPECT_EQ(task.validTimeRange(), QStringLiteral("/ - /"));
    task.latelyFinishTime = localTime(2024, 3, 5, 9, 7);
    task.createTime = localTime(2024, 3, 5, 9, 7);
    task.deadlineTime = localTime(2024, 3, 6, 18, 0);
    EXPECT_EQ(task.latelyFinishTimeStr(), QStringLiteral("2024-03-05 09:07"));
    EXPECT_EQ(task.validTimeRange(), QStringLiteral("24-03-05 09:07 - 24-03-06 18:00"));
    EXPECT_EQ(UserMessage().startTimeStr(), QStringLiteral("/"));
}

TEST(TimeFormat, Range) {
    const qint64 morning = localTime(2024, 3, 5, 9, 7);
    const qint64 evening = localTime(2024, 3, 5, 18, 30);
    const qint64 nextDay = localTime(2024, 3, 6, 8, 0);
    const struct {
        const char* name;
        qint64 start;
        qint64 end;
        const char* expected;
    } cases[] = {
        {"Neither", 0, -5, "/ - /"},
        {"OnlyStart", morning, 0, "24-03-05 09:07 - /"},
        {"OnlyEnd", 0, evening, "/ - 24-03-05 18:30"},
        {"SameDay", morning, evening, "24-03-05 09:07-18:30"},
        {"OtherDays", morning, nextDay, "24-03-05 09:07 - 24-03-06 08:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatTimeRange(c.start, c.end), QString::fromLatin1(c.expected)) << c.name;
    }
    EXPECT_EQ(formatTime(0, QStringLiteral("--")), QStringLiteral("--"));
    EXPECT_EQ(formatTime(morning, QStringLiteral("/"), QStringLiteral("MM/dd")), QStringLiteral("03/05"));
}

TEST(UserTask, DescriptionText) {
    UserTask task;
    task.id = 5;
    task.text = QStringLiteral("晨练");
    task.status = 2;
    EXPECT_EQ(task.toString(),
              QStringLiteral("UserTask{id: 5, userId: 0, text: 晨练, img: , description: , productLine: 0, "
                             "groupId: -1, taskId: -1, parentId: -1, jsonId: -1, parentType: -1, nodeId: -1, "
                             "type: 0, status: 2, timer: -1, createTime: 0, startupTime: 0, intervalTime: 0, "
                             "deadlineTime: 0, latelyFinishTime: 0, finishTimer: 0}"));
}

const char* const kProject =
    R"({"id":1,"name":"睡眠研究","description":"d","status":1,"startTime":0,"endTime":0,"createTime":0})";

TEST(UserProject, ReadsOptionalCountsAsAbsentAndRequiresTheRest) {
    const UserProject project = fromJson<UserProject>(Json::parse(kProject));
    EXPECT_EQ(project.userId, std::nullopt);
    EXPECT_EQ(project.dutyMode, std::nullopt);
    Json withoutName = Json::parse(kProject);
    withoutName.erase("name");
    EXPECT_EQ(failedKey([withoutName] { fromJson<UserProject>(withoutName); }), QStringLiteral("name"));
}

TEST(UserProject, ShortNameCutsAfterEightCharacters) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"一二三四五六七八", "一二三四五六七八"},
        {"一二三四五六七八九", "一二三四五六七八..."},
        {"abcdefghij", "abcdefgh..."},
    };
    for (const auto& [name, expected] : cases) {
        UserProject project;
        project.name = QString::fromUtf8(name);
        EXPECT_EQ(project.shortName(), QString::fromUtf8(expected)) << name;
    }
}

TEST(UserProject, TimeTexts) {
    UserProject project;
    EXPECT_EQ(project.startTimeStr(), QStringLiteral("/"));
    EXPECT_EQ(project.endTimeStr(), QStringLiteral("/"));
    const QString epochDay = QDateTime::fromMSecsSinceEpoch(0, QTimeZone::utc())
                                 .toLocalTime()
                                 .toString(QStringLiteral("yy/MM/dd"));
    project.endTime = localTime(2024, 12, 31, 23, 59);
    EXPECT_EQ(project.timeStr(), epochDay + QStringLiteral(" - 24/12/31"));
    EXPECT_EQ(project.endTimeStr(), QStringLiteral("2024-12-31 23:59"));
}

}  // namespace
}  // namespace qd::framework

namespace qd::framework {
namespace {

TEST(UserTaskWithUndoneCnt, BuiltFromReplyDataWithIntegerCounters) {
    const Json data = Json::parse(R"({"page":{"size":30,"total":1,"current":1},
        "result":[{"id":5,"userId":2,"status":1}],
        "unfinishedCnt":3,"todayTotalCnt":4,"todayOverdueCnt":null})");
    const auto tasks = UserTaskWithUndoneCnt::fromReplyData(data);
    ASSERT_TRUE(tasks);
    EXPECT_TRUE(tasks->isNotEmpty());
    ASSERT_EQ(tasks->result.result->size(), 1);
    EXPECT_EQ(tasks->result.result->first().id, 5);
    EXPECT_EQ(tasks->unfinishedCnt, 3);
    EXPECT_EQ(tasks->todayTotalCnt, 4);
    EXPECT_EQ(tasks->todayFinishedCnt, std::nullopt);
    EXPECT_EQ(tasks->toString(),
              "UserTaskWithUndoneCnt{result: Instance of 'PageResult<UserTask>', unfinishedCnt: 3, "
              "todayTotalCnt: 4, todayFinishedCnt: null, todayOverdueCnt: null}");
}

TEST(UserTaskWithUndoneCnt, CountersMustBeIntegers) {
    const struct {
        const char* name;
        const char* json;
        const char* key;  // nullptr: no value at all
    } cases[] = {
        {"no result", R"({"page":{"size":1,"total":0,"current":1},"unfinishedCnt":1})", nullptr},
        {"missing unfinished", R"({"page":{"size":1,"total":0,"current":1},"result":[]})", "unfinishedCnt"},
        {"fractional unfinished",
         R"({"page":{"size":1,"total":0,"current":1},"result":[],"unfinishedCnt":1.5})", "unfinishedCnt"},
        {"integral float", R"({"page":{"size":1,"total":0,"current":1},"result":[],"unfinishedCnt":1.0})",
         "unfinishedCnt"},
        {"text counter",
         R"({"page":{"size":1,"total":0,"current":1},"result":[],"unfinishedCnt":1,"todayTotalCnt":"2"})",
         "todayTotalCnt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Json data = Json::parse(c.json);
        if (!c.key) {
            EXPECT_EQ(UserTaskWithUndoneCnt::fromReplyData(data), std::nullopt);
            continue;
        }
        EXPECT_EQ(qd::test::failedKey([&] { UserTaskWithUndoneCnt::fromReplyData(data); }), c.key);
    }
}

}  // namespace
}  // namespace qd::framework
