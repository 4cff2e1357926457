#include "framework/core/errors.h"
#include "framework/core/record.h"
#include "framework/models/chat/common_chat_data.h"
#include "framework/models/chat/compare_chat_data.h"
#include "framework/models/chat/prompt_item_data.h"
#include "framework/models/chat/record_chat_data.h"
#include "framework/models/common/map_text.h"

#include "testing/record_test_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace qd::framework {
namespace {

using qd::test::failedKey;

TEST(CommonChatData, UngivenFieldsTakeDefaults) {
    const CommonChatData data({.groupId = 3,
                               .nodeId = 4,
                               .parentId = 5,
                               .productLine = 1,
                               .revertId = 6,
                               .revertNodeId = 7,
                               .revertType = 8,
                               .targetId = 9});
    EXPECT_EQ(data.toJsonText(),
              QStringLiteral(R"({"nodeId":4,"contentType":null,"productLine":1,"groupId":3,"taskId":-1,)"
                             R"("parentId":5,"targetId":9,"twinId":-1,"revertId":6,"revertType":8,)"
                             R"("revertNodeId":7,"journeyId":-1,"dataId":-1,"widgetId":-1,"language":1,)"
                             R"("params":{}})"));
}

TEST(CommonChatData, ParamsKeepTheirOrder) {
    CommonChatData data({.params = {{"zeta", 1}, {"alpha", "x"}}, .twinId = 12});
    const Json written = data.toJson();
    EXPECT_EQ(written["params"].dump(), R"({"zeta":1,"alpha":"x"})");
    EXPECT_EQ(written["twinId"], 12);
    EXPECT_TRUE(written["nodeId"].is_null());
}

TEST(RecordChatData, WritesExactlyThreeKeys) {
    const RecordChatData data(55, 12);
    EXPECT_EQ(data.toJsonText(), QStringLiteral(R"({"contentType":null,"tableId":55,"tableType":12})"));
}

TEST(CompareChatData, ReadWithoutContentTypeWritesNullAndRealTemperature) {
    const CompareChatData data = fromJson<CompareChatData>(Json::parse(
        R"({"tableId":3.7,"targetNodeId":4,"systemPrompt":"你是医生","temperature":1,"models":["a","b"]})"));
    EXPECT_EQ(data.tableId, 3);
    EXPECT_EQ(data.temperature, 1.0);
    EXPECT_EQ(data.contentType, std::nullopt);
    EXPECT_EQ(data.groupId, -1);
    EXPECT_EQ(data.toJsonText(),
              QStringLiteral(R"({"contentType":null,"tableId":3,"targetNodeId":4,"systemPrompt":"你是医生",)"
                             R"("temperature":1.0,"models":["a","b"]})"));

    const CompareChatData built({QStringLiteral("a")}, QStringLiteral("p"), 1, 2, 0.5);
    EXPECT_EQ(fromJson<CompareChatData>(built.toJson()).toJson(), built.toJson());
}

TEST(CompareChatData, RequiresItsKeys) {
    const char* const full =
        R"({"tableId":3,"targetNodeId":4,"systemPrompt":"s","temperature":0.2,"models":["a"],"contentType":2})";
    for (const char* key : {"tableId", "targetNodeId", "systemPrompt", "temperature", "models"}) {
        Json json = Json::parse(full);
        json.erase(key);
        EXPECT_EQ(failedKey([json] { fromJson<CompareChatData>(json); }), QString::fromLatin1(key));
    }
    EXPECT_EQ(
        failedKey([] {
            fromJson<CompareChatData>(Json::parse(
                R"({"tableId":3,"targetNodeId":4,"systemPrompt":"s","temperature":0.2,"models":["a",1]})"));
        }),
        QStringLiteral("models[1]"));
    EXPECT_EQ(fromJson<CompareChatData>(Json::parse(full)).contentType, 2);
}

TEST(PromptItemData, MissingReasonAndMarkAreWrittenAsEmptyTexts) {
    const PromptItemData item =
        fromJson<PromptItemData>(Json::parse(R"({"role":"assistant","content":"你好","mark":null})"));
    EXPECT_EQ(toJson(item).dump(), R"({"role":"assistant","content":"你好","reason":"","mark":""})");
    EXPECT_EQ(failedKey([] { fromJson<PromptItemData>(Json::parse(R"({"content":"c"})")); }),
              QStringLiteral("role"));
}

TEST(ChatData, MapTextRendersKeysAndValuesUnquoted) {
    EXPECT_EQ(RecordChatData(55, 12).toMapText(),
              QStringLiteral("{contentType: null, tableId: 55, tableType: 12}"));
    const CompareChatData compare({QStringLiteral("gpt"), QStringLiteral("qwen")}, QStringLiteral("a, b"), 1,
                                  2, 1.0);
    EXPECT_EQ(compare.toMapText(),
              QStringLiteral("{contentType: null, tableId: 1, targetNodeId: 2, systemPrompt: a, b, "
                             "temperature: 1.0, models: [gpt, qwen]}"));
    EXPECT_EQ(mapText(Json::parse(R"({"p":{"x":[true,0.25,"s"]},"n":-3})")),
              QStringLiteral("{p: {x: [true, 0.25, s]}, n: -3}"));
}

}  // namespace
}  // namespace qd::framework
