#include "framework/core/errors.h"
#include "models/item/item_records.h"
#include "models/item/merchant_config_data.h"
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

TEST(MerchantConfigData, GoldenRoundTrip) {
    const std::string text =
        R"({"packages":[{"text":"工作台","nodeId":1,"nodeType":60,"language":1,"img":"p.png","description":"d"}],)"
        R"("maps":[{"text":"m","nodeId":2,"nodeType":61,"key":"k","packageUrl":"https://x/p.zip","version":3}],)"
        R"("providers":{"text":"p","nodeId":3,"nodeType":62,"config":"{\"a\":1}","options":[{"text":"模型",)"
        R"("subtext":null,"type":null,"key":"m1","value":1,"action":null,"icon":null,"dimId":null,"required":null,)"
        R"("options":null}]},)"
        R"("inpatientDept":[{"text":"内科","nodeId":4,"nodeType":63,"deptId":10}],"outpatientDept":[]})";
    const auto config = fromJson<MerchantConfigData>(Json::parse(text));
    EXPECT_EQ(toJson(config).dump(), text);
    EXPECT_EQ(config.providerConfig(), R"({"a":1})");
    ASSERT_EQ(config.providerOptions().size(), 1);
    EXPECT_EQ(config.providerOptions().front().key, QStringLiteral("m1"));
    EXPECT_EQ(config.inpatientDept.front().deptId, 10);
}

TEST(MerchantConfigData, MissingProvidersAndRequiredDepartments) {
    const auto bare = fromJson<MerchantConfigData>(Json::parse(R"({"inpatientDept": [], "outpatientDept": []})"));
    EXPECT_TRUE(bare.packages.isEmpty() && bare.maps.isEmpty());
    EXPECT_FALSE(bare.providers);
    EXPECT_TRUE(bare.providerOptions().isEmpty());
    EXPECT_EQ(bare.providerConfig(), QString());
    EXPECT_EQ(toJson(bare).dump(),
              R"({"packages":[],"maps":[],"providers":null,"inpatientDept":[],"outpatientDept":[]})");
    // Null lists read as empty ones; the provider node is kept even when its text is empty.
    const auto emptyText = fromJson<MerchantConfigData>(Json::parse(
        R"({"packages": null, "maps": null, "providers": {"text": "", "nodeId": 1.9, "nodeType": 62, "config": "",)"
        R"( "options": []}, "inpatientDept": [], "outpatientDept": []})"));
    ASSERT_TRUE(emptyText.providers);
    EXPECT_EQ(emptyText.providers->nodeId, 1);
    EXPECT_EQ(emptyText.providerConfig(), QString());

    EXPECT_EQ(test::failedKey([] { fromJson<MerchantConfigData>(Json::parse(R"({"outpatientDept": []})")); }),
              "inpatientDept");
    EXPECT_EQ(test::failedKey([] {
                  fromJson<MerchantConfigData>(Json::parse(R"({"inpatientDept": [], "outpatientDept": {}})"));
              }),
              "outpatientDept");
    EXPECT_THROW(fromJson<MerchantConfigData>(Json::parse(
                     R"({"maps": [{"text": "m", "nodeId": 2, "nodeType": 61, "key": "k", "packageUrl": "u"}],)"
                     R"( "inpatientDept": [], "outpatientDept": []})")),
                 framework::JsonError);
}

}  // namespace
}  // namespace qd::models
