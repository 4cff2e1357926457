#include "framework/core/errors.h"
#include "framework/models/chat/prompt_item_data.h"
#include "framework/models/common/display_colors.h"
#include "framework/models/user_data/common_user_data.h"
#include "framework/models/user_data/user_data_factory.h"
#include "framework/models/user_data/user_message.h"
#include "framework/models/user_data/user_task.h"
#include "models/clinical/clinical_records.h"
#include "models/devices/stat_blood_oxygen.h"
#include "models/devices/stat_heart.h"
#include "models/nodes/journey_node_data.h"
#include "models/research/convert_to_user_data.h"
#include "models/research/report_extend.h"
#include "models/research/stat_recognize_simple.h"
#include "models/research/user_quiz_simple.h"
#include "models/research/user_report.h"
#include "models/research/user_session.h"
#include "models/research/user_summary_simple.h"
#include "models/studio/studio_insight.h"
#include "models/user/user_quiz.h"
#include "models/user/user_summary.h"
#include "testing/fixed_time_zone.h"
#include "testing/record_test_support.h"
#include "testing/subject_data_generator.h"

#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>

namespace qd::models {
namespace {

using framework::Json;
using test::failedKey;
using test::keysOf;

// Reads `json` as the record kind and writes it back.
template <class R>
Json readWrite(const Json& json) {
    return framework::fromJson<R>(json).toJson();
}

struct KindReader {
    const char* kind;
    std::function<Json(const Json&)> readWrite;
    Json minimal;  // only the required keys
};

const std::vector<KindReader>& kinds() {
    static const std::vector<KindReader> table{
        {"UserQuiz", readWrite<UserQuiz>, Json{{"id", 1}, {"userId", 2}}},
        {"UserSummary", readWrite<UserSummary>, Json{{"userId", 2}}},
        {"UserReport", readWrite<UserReport>,
         Json{{"id", 1}, {"text", "t"}, {"createTime", 3}, {"jsonId", 4}, {"flowType", 5}, {"userId", 2}}},
        {"UserSession", readWrite<UserSession>, Json::object()},
        {"UserQuizSimple", readWrite<UserQuizSimple>,
         Json{{"id", 1},
              {"text", "t"},
              {"createTime", 3},
              {"jsonId", 4},
              {"flowType", 5},
              {"userId", 2},
              {"nodeId", 6},
              {"groupId", 7},
              {"updateTime", 8}}},
        {"UserSummarySimple", readWrite<UserSummarySimple>,
         Json{{"id", 1},
              {"text", "t"},
              {"createTime", 3},
              {"jsonId", 4},
              {"flowType", 5},
              {"userId", 2},
              {"nodeId", 6},
              {"groupId", 7}}},
        {"StatRecognizeSimple", readWrite<StatRecognizeSimple>,
         Json{{"id", 1},
              {"text", "t"},
              {"createTime", 3},
              {"userId", 2},
              {"chatId", 9},
              {"keyword", "k"},
              {"level", 1}}},
    };
    return table;
}

TEST(SubjectRecords, EveryRequiredKeyMissingNullOrWrongTypedFailsNamingIt) {
    for (const KindReader& k : kinds()) {
        ASSERT_EQ(failedKey([&] { k.readWrite(k.minimal); }), QStringLiteral("<read>")) << k.kind;
        for (const auto& [key, value] : k.minimal.items()) {
            Json missing = k.minimal;
            missing.erase(key);
            EXPECT_EQ(failedKey([&] { k.readWrite(missing); }), QString::fromStdString(key))
                << k.kind << " " << key;
            Json null = k.minimal;
            null[key] = nullptr;
            EXPECT_EQ(failedKey([&] { k.readWrite(null); }), QString::fromStdString(key))
                << k.kind << " " << key;
            Json wrong = k.minimal;
            wrong[key] = value.is_string() ? Json(5) : Json("5");
            EXPECT_EQ(failedKey([&] { k.readWrite(wrong); }), QString::fromStdString(key))
                << k.kind << " " << key;
        }
        // Optional keys refuse a value of the wrong JSON type too.
        Json wrong = k.minimal;
        wrong["endTime"] = "soon";
        EXPECT_EQ(failedKey([&] { k.readWrite(wrong); }), QStringLiteral("endTime")) << k.kind;
    }
}

TEST(SubjectRecords, WritersEmitTheKeysTheyReadInOrder) {
    using Keys = std::vector<std::string>;
    const std::vector<std::pair<const char*, Keys>> expected{
        {"UserQuiz", {"id",     "text",   "createTime", "recordTime", "jsonId",  "flowType", "img",
                      "userId", "twinId", "startTime",  "endTime",    "nodeId",  "groupId",  "taskId",
                      "stage",  "value",  "scores",     "results",    "simples", "kvs",      "updateTime",
                      "status", "phase",  "twinName",   "twinNum",    "detail"}},
        {"UserSummary",
         {"id",      "text",     "createTime", "type",     "title",   "tableName", "dateTime", "recordTime",
          "jsonId",  "flowType", "img",        "userId",   "twinId",  "startTime", "endTime",  "nodeId",
          "groupId", "summary",  "taskId",     "twinName", "twinNum", "phase",     "detail"}},
        {"UserReport",
         {"id", "text", "createTime", "type", "jsonId", "flowType", "img", "userId", "twinId", "startTime",
          "endTime", "contents", "extend", "kvs", "status", "archiveId", "archiveName", "twinName",
          "userName"}},
        {"UserSession",
         {"id",     "text",    "createTime", "type",  "title",     "tableName", "dateTime",  "recordTime",
          "chatId", "jsonId",  "flowType",   "img",   "userId",    "twinId",    "startTime", "endTime",
          "uuid",   "prompts", "message",    "model", "tableType", "keyId",     "detail",    "updateTime"}},
        {"UserQuizSimple",
         {"id",       "text",     "createTime", "recordTime", "jsonId", "flowType", "img",
          "userId",   "twinId",   "startTime",  "endTime",    "nodeId", "groupId",  "simples",
          "twinName", "userName", "status",     "updateTime", "detail", "phase"}},
        {"UserSummarySimple",
         {"id",        "text",        "createTime", "recordTime", "jsonId",  "flowType", "userId",
          "twinId",    "startTime",   "endTime",    "nodeId",     "groupId", "img",      "summary",
          "archiveId", "archiveName", "twinName",   "userName",   "detail",  "phase"}},
        {"StatRecognizeSimple",
         {"id", "text", "createTime", "startTime", "endTime", "userId", "chatId", "keyword", "level"}},
    };
    ASSERT_EQ(expected.size(), kinds().size());
    test::SubjectDataGenerator generator(7);
    const Json full[] = {generator.quiz(),         generator.summary(),    generator.report(),
                         generator.session(),      generator.quizSimple(), generator.summarySimple(),
                         generator.statRecognize()};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const KindReader& k = kinds()[i];
        EXPECT_EQ(keysOf(k.readWrite(k.minimal)), expected[i].second) << k.kind;
        // What was written reads back as itself.
        const Json written = k.readWrite(full[i]);
        EXPECT_EQ(k.readWrite(written), written) << k.kind;
    }
}

TEST(SubjectRecords, DefaultsOfTheOptionalKeys) {
    const auto quiz = framework::fromJson<UserQuiz>(Json{{"id", 1}, {"userId", 2}, {"startTime", nullptr}});
    const auto summary = framework::fromJson<UserSummary>(Json{{"userId", 2}, {"type", nullptr}});
    const auto report = framework::fromJson<UserReport>(kinds()[2].minimal);
    const auto session = framework::fromJson<UserSession>(Json{{"tableName", nullptr}, {"text", nullptr}});
    EXPECT_EQ(quiz.startTime, 0);
    EXPECT_EQ(summary.startTime, -1);
    EXPECT_EQ(summary.type, 0);
    EXPECT_EQ(summary.jsonId, -1);
    EXPECT_FALSE(report.startTime);
    EXPECT_FALSE(report.type);
    EXPECT_EQ(report.twinId, -1);
    EXPECT_TRUE(report.img.isNull()) << "a report's picture may be absent";
    EXPECT_TRUE(report.toJson().at("img").is_null());
    EXPECT_EQ(session.id, 0);
    EXPECT_EQ(session.chatId, -1);
    EXPECT_EQ(session.userId, -1);
    EXPECT_EQ(session.type, 0);
    EXPECT_EQ(session.tableName, QStringLiteral("unknown"));
    EXPECT_FALSE(session.startTime);

    const auto simple = framework::fromJson<UserQuizSimple>(kinds()[4].minimal);
    EXPECT_EQ(simple.phase, QStringLiteral("0W"));
    EXPECT_FALSE(simple.type);
    EXPECT_EQ(simple.typeName(), QStringLiteral("问卷"));
    const auto summarySimple = framework::fromJson<UserSummarySimple>(kinds()[5].minimal);
    EXPECT_EQ(summarySimple.type, 1);
    EXPECT_EQ(summarySimple.typeName(), QStringLiteral("表单"));
    EXPECT_FALSE(summarySimple.img);
    Json pictured = kinds()[5].minimal;
    pictured["img"] = "a.png";
    const auto withPicture = framework::fromJson<UserSummarySimple>(pictured);
    EXPECT_EQ(withPicture.img, QStringLiteral("a.png"));
    EXPECT_TRUE(static_cast<const framework::UserData&>(withPicture).img.isEmpty())
        << "the base picture stays empty";

    const auto hit = framework::fromJson<StatRecognizeSimple>(kinds()[6].minimal);
    EXPECT_EQ(hit.userId, 2);
    EXPECT_EQ(hit.chatId, 9);
    EXPECT_EQ(static_cast<const framework::UserData&>(hit).userId, -1);
    EXPECT_EQ(static_cast<const framework::UserData&>(hit).chatId, 0);
    EXPECT_EQ(hit.type, 2);
}

TEST(SubjectRecords, IntegerKeysKeepTheIntegerPart) {
    for (const KindReader& k : kinds()) {
        Json json = k.minimal;
        json["id"] = 12.9;
        json["createTime"] = -3.7;
        const Json written = k.readWrite(json);
        EXPECT_EQ(written.at("id"), 12) << k.kind;
        EXPECT_EQ(written.at("createTime"), -3) << k.kind;
    }
}

TEST(SubjectRecords, DerivedTextsAndColours) {
    test::FixedTimeZone zone;
    UserQuizSimple simple;
    EXPECT_EQ(simple.createTimeStr(), QStringLiteral("/"));
    simple.createTime = 1714699800000;  // 2024-05-03 09:30 in Shanghai
    EXPECT_EQ(simple.createTimeStr(), QStringLiteral("05-03 09:30"));
    UserSummarySimple summarySimple;
    EXPECT_EQ(summarySimple.createTimeStr(), QStringLiteral("/"));
    UserReport report;
    EXPECT_EQ(report.createTimeStr(), QStringLiteral("1970-01-01 08:00"));
    EXPECT_EQ(report.tableDataType(), 3);
    StatRecognizeSimple hit;
    EXPECT_EQ(hit.createTimeStr(), QStringLiteral("/"));
    hit.createTime = 1714699800000;
    EXPECT_EQ(hit.createTimeStr(), QStringLiteral("2024-05-03 09:30"));
    EXPECT_EQ(UserSession().label(), QStringLiteral("我的对话"));

    const std::pair<qint64, QColor> colours[] = {
        {1, framework::DisplayColors::red()},    {2, framework::DisplayColors::orange()},
        {3, framework::DisplayColors::amber()},  {4, framework::DisplayColors::green()},
        {5, framework::DisplayColors::blue()},   {6, framework::DisplayColors::indigo()},
        {7, framework::DisplayColors::purple()}, {8, framework::DisplayColors::grey()},
        {0, framework::DisplayColors::grey()},   {-1, framework::DisplayColors::grey()},
    };
    for (const auto& [level, colour] : colours) {
        hit.level = level;
        EXPECT_EQ(hit.color(), colour) << level;
    }

    UserQuizSimple scored;
    scored.simples = QStringLiteral(R"([{"score": 1, "original": 1, "originalTotal": 4}])");
    EXPECT_EQ(scored.settleItems().size(), 1);
    scored.simples = QStringLiteral("[1]");
    EXPECT_THROW(scored.settleItems(), framework::JsonError);
}

TEST(SubjectRecords, ReportHeaderAndConstructor) {
    EXPECT_EQ(framework::fromJson<ReportExtend>(Json{{"name", "张伟"}, {"age", nullptr}}),
              (ReportExtend{QStringLiteral("张伟"), QString(), QString(), QString()}));
    EXPECT_EQ(keysOf(framework::toJson(ReportExtend{})),
              (std::vector<std::string>{"name", "gender", "age", "nation"}));
    EXPECT_EQ(failedKey([] { framework::fromJson<ReportExtend>(Json{{"age", 41}}); }), QStringLiteral("age"));

    // A locally stored biosignal report opened as a report.
    UserReport local(QStringLiteral(R"({"score": 80})"), 0, -1, -1, QStringLiteral(""), -1,
                     QStringLiteral("Biosignal-本地数据"), -1);
    const Json written = local.toJson();
    EXPECT_EQ(written.at("img"), "");
    EXPECT_EQ(written.at("twinId"), -1);
    EXPECT_TRUE(written.at("type").is_null());
    EXPECT_TRUE(written.at("extend").is_null());
    EXPECT_FALSE(local.header());
    EXPECT_EQ(local.recordTime, QString());
    EXPECT_EQ(local.tableName, QStringLiteral("unknown"));

    UserReportExtras extras;
    extras.extend = QStringLiteral(R"({"name": "王芳", "gender": "女", "age": "35", "nation": "汉族"})");
    extras.twinId = 9;
    extras.type = 2;
    const UserReport withHeader(std::nullopt, 5, 7, 1, QString(), 4, QStringLiteral("报告"), 2, extras);
    EXPECT_EQ(withHeader.header()->nation, QStringLiteral("汉族"));
    EXPECT_EQ(withHeader.twinId, 9);
    EXPECT_EQ(withHeader.type, 2);
    EXPECT_TRUE(withHeader.toJson().at("img").is_null());
    UserReport broken = withHeader;
    broken.extend = QStringLiteral("{");
    EXPECT_THROW(broken.header(), framework::JsonError);
}

TEST(SubjectRecords, SessionConstructorAndPrompts) {
    UserSessionExtras extras;
    extras.userId = 8;
    const UserSession made(QStringLiteral("u-1"), QStringLiteral("[]"), QStringLiteral("好的"),
                           QStringLiteral("qwen-plus"), 3, 4, QString(), 100, QStringLiteral("对话"), 6,
                           extras);
    EXPECT_EQ(made.userId, 8);
    EXPECT_EQ(made.chatId, -1);
    EXPECT_EQ(made.jsonId, -1);
    EXPECT_EQ(made.flowType, -1);
    EXPECT_EQ(made.type, 0);
    EXPECT_EQ(made.tableName, QStringLiteral("unknown"));
    EXPECT_FALSE(made.startTime);
    EXPECT_EQ(framework::fromJson<UserSession>(made.toJson()).toJson(), made.toJson());

    const QString oneUserItem = QStringLiteral(R"([{"role": "user", "content": "睡不着"}])");
    struct Case {
        const char* name;
        QString prompts;
        QString message;
        QStringList roles;  // empty with `fails`
        bool fails = false;
    };
    const Case cases[] = {
        {"no stored messages, an answer", QStringLiteral("[]"), QStringLiteral("好的"), {}},
        {"one message and an answer", oneUserItem, QStringLiteral("好的"), {"user", "assistant"}},
        {"one message, no answer", oneUserItem, QString(), {"user"}},
        {"not JSON", QStringLiteral("[{"), QStringLiteral("好的"), {}, true},
        {"empty text", QString(), QString(), {}, true},
        {"not a list", QStringLiteral(R"({"role": "user"})"), QString(), {}, true},
        {"an item without content", QStringLiteral(R"([{"role": "user"}])"), QString(), {}, true},
    };
    for (const Case& c : cases) {
        UserSession session;
        session.prompts = c.prompts;
        session.message = c.message;
        if (c.fails) {
            EXPECT_THROW(session.toPrompts(), framework::JsonError) << c.name;
            continue;
        }
        const QList<framework::PromptItemData> items = session.toPrompts();
        QStringList roles;
        for (const auto& item : items) {
            roles << item.role;
        }
        EXPECT_EQ(roles, c.roles) << c.name;
        if (items.size() == 2) {
            EXPECT_EQ(items[1].content, QStringLiteral("好的"));
            EXPECT_EQ(items[1].reason, QString());
            EXPECT_EQ(items[1].mark, QString());
        }
    }
}

TEST(ConvertToUserData, BuildsTheKindTheTableNames) {
    struct Case {
        Json tableName;  // null: key absent
        const std::type_info& kind;
        QString keptName;
    };
    const QString unknown = QStringLiteral("unknown");
    const Case cases[] = {
        {nullptr, typeid(framework::CommonUserData), unknown},
        {"unknown", typeid(framework::CommonUserData), unknown},
        {"user_report", typeid(framework::CommonUserData), QStringLiteral("user_report")},
        {"stat_stress", typeid(framework::CommonUserData), QStringLiteral("stat_stress")},
        {"User_Quiz", typeid(framework::CommonUserData), QStringLiteral("User_Quiz")},
        {"user_quiz", typeid(UserQuiz), unknown},
        {"user_summary", typeid(UserSummary), QStringLiteral("user_summary")},
        {"user_session", typeid(UserSession), QStringLiteral("user_session")},
        {"user_task", typeid(framework::UserTask), QStringLiteral("user_task")},
        {"user_message", typeid(framework::UserMessage), QStringLiteral("user_message")},
        {"studio_insight", typeid(StudioInsight), QString()},
        {"stat_heart", typeid(StatHeart), QString()},
        {"stat_blood_oxygen", typeid(StatBloodOxygen), QString()},
        {"clinical_inquiry", typeid(ClinicalInquiry), QString()},
        {"clinical_record", typeid(ClinicalRecord), QString()},
        {"quiz_card", typeid(TaskDistributeUserData), QString()},
        {"tools_card", typeid(TaskDistributeUserData), QString()},
    };
    // One object that satisfies the readers of every kind above.
    const Json base{{"id", 1},
                    {"text", "t"},
                    {"createTime", 2},
                    {"userId", 3},
                    {"duration", 1},
                    {"updateTime", 1},
                    {"scope", 1},
                    {"nodeId", 4},
                    {"nodeType", 5},
                    {"modeType", 6},
                    {"minHeartRate", 50},
                    {"maxHeartRate", 120},
                    {"minBloodOxygen", 95},
                    {"maxBloodOxygen", 99}};
    for (const Case& c : cases) {
        Json object = base;
        if (!c.tableName.is_null()) {
            object["tableName"] = c.tableName;
        }
        const std::string name = c.tableName.is_null() ? "(none)" : c.tableName.get<std::string>();
        framework::UserDataPtr record;
        try {
            record = convertToUserData(object);
        } catch (const framework::JsonError& e) {
            ADD_FAILURE() << name << ": " << e.message().toStdString();
            continue;
        }
        EXPECT_EQ(typeid(*record), c.kind) << name;
        if (!c.keptName.isNull()) {
            EXPECT_EQ(record->tableName, c.keptName) << name;
        }
    }
    EXPECT_THROW(convertToUserData(Json{{"tableName", 7}}), framework::JsonError);
    EXPECT_THROW(convertToUserData(Json::array()), framework::JsonError);
    EXPECT_THROW(convertToUserData(Json{{"tableName", "user_quiz"}, {"userId", 3}}), framework::JsonError)
        << "a questionnaire result needs its id";
    const auto summary = convertToUserData(Json{{"tableName", "user_summary"}, {"userId", 3}});
    EXPECT_EQ(summary->id, 0);

    // A mixed list read anywhere (the shared factory) builds the same kinds.
    const QList<framework::UserDataPtr> list =
        framework::UserDataFactory::shared().readList(test::SubjectDataGenerator(3).mixedList(16));
    ASSERT_EQ(list.size(), 16);
    EXPECT_NE(dynamic_cast<const UserQuiz*>(list[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<const UserSession*>(list[3].get()), nullptr);
    EXPECT_NE(dynamic_cast<const framework::CommonUserData*>(list[6].get()), nullptr)
        << "reports stay generic";
}

}  // namespace
}  // namespace qd::models
