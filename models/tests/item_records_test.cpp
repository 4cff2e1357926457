#include "framework/core/errors.h"
#include "models/item/item_records.h"
#include "testing/record_test_support.h"

#include <gtest/gtest.h>

namespace qd::models {
namespace {

using framework::fromJson;
using framework::Json;
using framework::toJson;

TEST(QuizSettleItemData, DefaultsAndTruncation) {
    const auto item = fromJson<QuizSettleItemData>(Json::parse(R"({"score": 3, "original": 12, "originalTotal": 20})"));
    EXPECT_EQ(toJson(item).dump(),
              R"({"text":null,"score":3.0,"original":12.0,"originalTotal":20.0,"result":null,"explain":null,)"
              R"("dimId":null,"showResults":[2,3]})");
    EXPECT_EQ(fromJson<QuizSettleItemData>(
                  Json::parse(R"({"score": 3, "original": 12, "originalTotal": 20, "showResults": [1.9]})"))
                  .showResults,
              (QList<qint64>{1}));
    EXPECT_EQ(test::failedKey([] { fromJson<QuizSettleItemData>(Json::parse(R"({"original": 12, "originalTotal": 20})")); }),
              "score");
}

TEST(ItemRecords, OptionsCommentsAndQuestions) {
    const SimpleConfig none = SimpleConfig::emptyConfig();
    EXPECT_EQ(toJson(none).dump(), R"({"id":-1,"name":"无","img":""})");
    EXPECT_THROW(fromJson<SimpleConfig>(Json::parse(R"({"id": 1, "name": "n"})")), framework::JsonError);

    const auto comments = fromJson<CommentItemData>(Json::parse(
        R"({"good": 2.9, "bad": 0, "comment": 1, "comments": [{"id": 1, "userId": 2, "content": "好", "createTime": 3}]})"));
    EXPECT_EQ(comments.good, 2);
    EXPECT_EQ(test::keysOf(toJson(comments)), (std::vector<std::string>{"good", "bad", "comment", "comments"}));
    EXPECT_TRUE(toJson(comments).at("comments").at(0).at("userInfo").is_null());

    const auto question = fromJson<QuizQuestionData>(Json::parse(
        R"({"text": "睡眠如何", "infoJson": "{}", "nodeType": 3, "nodeId": 9, "posX": 10.5, "posY": -2})"));
    EXPECT_EQ(question.toString(),
              "QuizQuestionData{text: 睡眠如何, infoJson: {}, nodeType: 3, nodeId: 9, posX: 10, posY: -2}");
    EXPECT_EQ(test::keysOf(toJson(question)),
              (std::vector<std::string>{"text", "infoJson", "nodeType", "nodeId", "posX", "posY"}));
}

}  // namespace
}  // namespace qd::models
