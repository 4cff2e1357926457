#include "framework/core/errors.h"
#include "framework/models/user_data/user_data_factory.h"
#include "models/dataset/embedding_chunk.h"
#include "models/item/category_item_data.h"
#include "models/item/comment_detail_item.h"
#include "models/user/user_quiz.h"
#include "models/user/user_summary.h"
#include "models/warehouse/dwd_chunk_jsonl.h"
#include "models/warehouse/dwd_gpt_completions.h"
#include "testing/record_test_support.h"

#include <QDateTime>
#include <QSet>

#include <gtest/gtest.h>

namespace qd::models {
namespace {

using framework::Json;

Json chunkLine(int type, const std::string& jsonl) {
    Json line = Json::parse(
        R"({"id": 1, "userId": 2, "datasetId": 3, "status": 1, "createTime": 4, "updateTime": 5})");
    line["type"] = type;
    line["jsonl"] = jsonl;
    return line;
}

Json completionJson() {
    return Json::parse(
        R"({"id": 1, "userId": 2, "jsonId": 3, "flowType": 4, "tableId": 5, "tableType": 6, "type": 7,
                           "output": "一/\n二/三/\n", "model": "m", "temperature": 1, "score": 0, "status": 1,
                           "createTime": 0, "updateTime": 0, "good": 1, "bad": 0, "comment": 0})");
}

TEST(DwdChunkJsonl, DecodesItsChunkOnce) {
    const std::string chunk =
        R"({"id": 9, "twinId": 0, "product": 1, "status": 1, "source": "s", "input": "问", "output": "答",
            "merchant": "m", "code": "c"})";
    const auto line = framework::fromJson<DwdChunkJsonl>(chunkLine(30, chunk));
    const EmbeddingChunk& first = line.message();
    EXPECT_EQ(first.id, 9);
    EXPECT_EQ(&line.message(), &first) << "decoded once, then kept";
    EXPECT_EQ(framework::toJson(line).at("jsonl"), chunk);
    EXPECT_EQ(test::keysOf(framework::toJson(line)),
              (std::vector<std::string>{"id", "userId", "datasetId", "jsonl", "type", "status", "createTime",
                                        "updateTime"}));

    const auto other = framework::fromJson<DwdChunkJsonl>(chunkLine(20, chunk));
    EXPECT_THROW(other.message(), framework::JsonError);
    EXPECT_THROW(other.message(), framework::JsonError) << "nothing was kept";
    const auto broken = framework::fromJson<DwdChunkJsonl>(chunkLine(30, R"({"id": 9})"));
    EXPECT_THROW(broken.message(), framework::JsonError);
    const auto deep = framework::fromJson<DwdChunkJsonl>(chunkLine(30, std::string(100'000, '[')));
    EXPECT_THROW(deep.message(), framework::JsonError);
    Json missing = chunkLine(30, chunk);
    missing.erase("datasetId");
    EXPECT_THROW(framework::fromJson<DwdChunkJsonl>(missing), framework::JsonError);
}

TEST(DwdGptCompletions, ReadsWritesAndShows) {
    const auto completion = framework::fromJson<DwdGptCompletions>(completionJson());
    EXPECT_FALSE(completion.comments);
    EXPECT_FALSE(completion.showComments);
    const Json written = framework::toJson(completion);
    EXPECT_EQ(written.size(), 23u);
    EXPECT_EQ(written.at("temperature").dump(), "1.0");
    EXPECT_TRUE(written.at("comments").is_null());
    EXPECT_EQ(completion.createTimeStr(),
              QDateTime::fromMSecsSinceEpoch(0).toString(QStringLiteral("MM-dd HH:mm")));
    EXPECT_EQ(completion.outputStr(), QStringLiteral("一\n二/三\n"));

    DwdGptCompletions oneLine = completion;
    oneLine.output = QStringLiteral("结尾/");
    EXPECT_EQ(oneLine.outputStr(), QStringLiteral("结尾/"));

    Json withComments = completionJson();
    withComments["comments"] = Json::array();
    EXPECT_TRUE(framework::fromJson<DwdGptCompletions>(withComments).comments->isEmpty());
    withComments["comments"] = Json::parse(R"([{"id": 1.5, "userId": 2, "content": "好", "createTime": 3}])");
    const auto commented = framework::fromJson<DwdGptCompletions>(withComments);
    EXPECT_EQ(commented.comments->at(0).id, 1);
    EXPECT_EQ(framework::toJson(commented.comments->at(0)).dump(),
              R"({"id":1,"userId":2,"content":"好","createTime":3,"userInfo":null})");
    Json noGood = completionJson();
    noGood.erase("good");
    EXPECT_THROW(framework::fromJson<DwdGptCompletions>(noGood), framework::JsonError);
    EXPECT_THROW(
        framework::fromJson<CommentDetailItem>(Json::parse(R"({"id": 1, "userId": 2, "createTime": 3})")),
        framework::JsonError);
}

TEST(CategoryItemData, ContentAndValueFirst) {
    const struct {
        const char* item;
        const char* content;
        const char* valueFirst;
    } cases[] = {
        {R"({"label": "男", "value": 1})", "男", "1"},
        {R"({"label": "08:30", "value": 8})", "08:30", "08:30"},
        {R"({"value": "abc"})", "abc", "abc"},
        {R"({"label": "x", "value": "x"})", "x", "x"},
        {R"({})", "", ""},
        {R"({"label": "", "value": "v"})", "v", "v"},
    };
    for (const auto& c : cases) {
        Json json = Json::parse(c.item);
        json["nodeId"] = 1;
        json["icon"] = "";
        json["key"] = "k";
        const auto item = framework::fromJson<CategoryItemData>(json);
        EXPECT_EQ(item.content(), QString::fromUtf8(c.content)) << c.item;
        EXPECT_EQ(item.valueFirst(), QString::fromUtf8(c.valueFirst)) << c.item;
    }
    for (const auto& [text, expected] :
         std::initializer_list<std::pair<const char*, bool>>{{"08:30", true},
                                                             {"08:30:15", true},
                                                             {"8:3", false},
                                                             {"2025-03-05 08:30", false},
                                                             {"0830", false}}) {
        EXPECT_EQ(CategoryItemData::isTime(QString::fromUtf8(text)), expected) << text;
    }
    EXPECT_FALSE(CategoryItemData::isTime(std::nullopt));

    const auto a = framework::fromJson<CategoryItemData>(
        Json::parse(R"({"nodeId": 4, "icon": "", "key": "k", "value": 1})"));
    const auto b = framework::fromJson<CategoryItemData>(
        Json::parse(R"({"nodeId": 4, "icon": "i", "key": "j", "value": 2})"));
    EXPECT_EQ(a, b);
    EXPECT_EQ(QSet<CategoryItemData>({a, b}).size(), 1);
    EXPECT_EQ(framework::toJson(a).dump(),
              R"({"nodeId":4,"icon":"","text":null,"key":"k","label":null,"value":1})");
    EXPECT_THROW(framework::fromJson<CategoryItemData>(Json::parse(R"({"nodeId": 4, "icon": ""})")),
                 framework::JsonError);
}

TEST(SubjectRecords, QuizAndSummaryKeys) {
    const auto quiz =
        framework::fromJson<UserQuiz>(Json::parse(R"({"id": 12.9, "userId": 3, "type": 5, "title": "t"})"));
    EXPECT_EQ(quiz.id, 12);
    EXPECT_EQ(quiz.startTime, 0);
    EXPECT_FALSE(quiz.type) << "the questionnaire result carries no type";
    EXPECT_EQ(quiz.tableName, QStringLiteral("unknown"));
    const Json quizJson = quiz.toJson();
    EXPECT_EQ(quizJson.size(), 26u);
    for (const char* absent : {"type", "title", "tableName", "dateTime", "chatId"}) {
        EXPECT_FALSE(quizJson.contains(absent)) << absent;
    }
    EXPECT_EQ(quizJson.at("phase"), "0W");
    EXPECT_EQ(quizJson.at("jsonId"), -1);
    EXPECT_THROW(framework::fromJson<UserQuiz>(Json::parse(R"({"userId": 3})")), framework::JsonError);

    // The scored dimensions held as JSON text in `results`.
    struct SettleCase {
        std::optional<QString> results;
        int count;  // -1: the read fails
    };
    const SettleCase settleCases[] = {
        {std::nullopt, 0},
        {QString(), 0},
        {QStringLiteral("[]"), 0},
        {QStringLiteral(
             R"([{"text": "焦虑", "score": 7.5, "original": 15, "originalTotal": 40, "dimId": "d1"},
                               {"score": 1, "original": 1, "originalTotal": 4}])"),
         2},
        {QStringLiteral("{"), -1},                // not JSON
        {QStringLiteral(R"({"score": 1})"), -1},  // not a list
        {QStringLiteral("[1]"), -1},              // not a list of objects
        {QStringLiteral(R"([{"score": "high", "original": 1, "originalTotal": 4}])"), -1},
        {QStringLiteral(R"([{"score": 1}])"), -1},  // a required key missing
    };
    for (const SettleCase& c : settleCases) {
        UserQuiz withResults;
        withResults.results = c.results;
        if (c.count < 0) {
            EXPECT_THROW(withResults.settleItems(), framework::JsonError) << c.results->toStdString();
            continue;
        }
        const QList<QuizSettleItemData> items = withResults.settleItems();
        ASSERT_EQ(items.size(), c.count);
        if (c.count == 2) {
            EXPECT_EQ(items[0].text, QStringLiteral("焦虑"));
            EXPECT_EQ(items[0].score, 7.5);
            EXPECT_EQ(items[1].showResults, (QList<qint64>{2, 3})) << "the default kinds to show";
        }
    }

    const auto summary = framework::fromJson<UserSummary>(Json::parse(
        R"({"userId": 3, "tableName": "user_summary",
            "summary": "[{\"nodeId\": 1, \"icon\": \"\", \"key\": \"k\", \"label\": \"男\", \"value\": 1}]"})"));
    EXPECT_EQ(summary.id, 0);
    EXPECT_EQ(summary.startTime, -1);
    EXPECT_EQ(summary.tableName, QStringLiteral("user_summary"));
    ASSERT_EQ(summary.categories().size(), 1);
    EXPECT_EQ(summary.categories()[0].content(), QStringLiteral("男"));
    EXPECT_FALSE(summary.toJson().contains("chatId"));
    EXPECT_THROW(framework::fromJson<UserSummary>(Json::parse(R"({"id": 1})")), framework::JsonError);
    UserSummary broken;
    broken.summary = QStringLiteral("{");
    EXPECT_THROW(broken.categories(), framework::JsonError);

    framework::UserDataFactory factory;
    UserQuiz::registerKind(factory);
    UserSummary::registerKind(factory);
    EXPECT_NE(dynamic_cast<const UserQuiz*>(
                  factory.read(Json::parse(R"({"tableName": "user_quiz", "id": 1, "userId": 2})")).get()),
              nullptr);
}

}  // namespace
}  // namespace qd::models
