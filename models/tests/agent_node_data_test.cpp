#include "models/nodes/agent_node_data.h"
#include "framework/core/errors.h"
#include "framework/models/common/display_colors.h"
#include "framework/models/user_data/user_data_factory.h"
#include "models/nodes/journey_node_data.h"
#include "models/research/rule_input_item_data.h"
#include "testing/record_test_support.h"

#include <gtest/gtest.h>

namespace qd::models {
namespace {

using framework::Json;

// Studio factory: each text is what its class writes.
const char* const kStudioGoldens[] = {
    R"({"text":"a","nodeId":1,"nodeType":106,"img":"i","url":"u","audioType":2,"contentId":3,"options":[]})",
    R"({"text":"p","nodeId":1,"nodeType":354,"prompt":"x","roleName":"r","ragCodes":null})",
    R"({"text":"c","nodeId":1,"nodeType":436,"decisionId":4,"ragScore":0.5,"cdBase":2,"cdFactor":1.5})",
    R"({"text":"s","nodeId":1,"nodeType":473,"systemPrompt":"sp","flows":[{"id":0,"jsonId":9,"name":"n","agentName":"",)"
    R"("icon":"","prompt":"p","description":"d","alias":"a","type":1,"flowType":2,"chats":[],"agents":[],"tmpId":0}]})",
    R"({"text":"s","nodeId":1,"nodeType":474,"systemPrompt":"sp","roleName":"r","model":"m","temperature":0.7,"rounds":3})",
    R"({"text":"g","nodeId":1,"nodeType":478,"sceneType":1,"flows":[]})",
    R"({"text":"t","nodeId":1,"nodeType":657,"enabled":true,"startClock":"","endClock":"","targetId":-1,"tableType":null,)"
    R"("modeType":2,"contentType":null,"tmpId":null,"intro":null,"img":null,"minutes":30})",
    R"({"text":"t","nodeId":1,"nodeType":660,"enabled":false,"startClock":"08:00","endClock":"20:00","targetId":-1,)"
    R"("skipTaskCount":1,"maxGenCount":3,"agentName":"a","promptTemplate":"","formatTemplate":"","notifyTemplate":"",)"
    R"("inputRules":[{"tableName":"sleep","keywords":null,"maxCount":10,"recentMinutes":30.5}],"items":[]})",
    R"({"text":"j","nodeId":1,"nodeType":661,"enabled":true,"startClock":"","endClock":""})",
    R"({"text":"t","nodeId":1,"nodeType":663,"enabled":true,"startClock":"","endClock":"","targetId":5,"maxRecCount":2,)"
    R"("agentName":"a","promptTemplate":"p","formatTemplate":"","notifyTemplate":"","inputRules":[],"items":[]})",
    R"({"text":"w","nodeId":1,"nodeType":769,"flows":[]})",
    R"({"text":"d","nodeId":1,"nodeType":814,"prompt":"p","role":"r","ragCode":null,"ragCount":3,"containProfile":true,"fields":null})",
    R"({"text":"c","nodeId":1,"nodeType":880,"agentName":"a"})",
    R"({"text":"b","nodeId":1,"nodeType":1200,"agentName":"a","agentType":2})",
};

TEST(StudioNodeData, GoldenTextsReadAndWriteTheSameBytes) {
    for (const char* text : kStudioGoldens) {
        SCOPED_TRACE(text);
        EXPECT_EQ(BaseNodeData::fromJson(Json::parse(text))->toJson().dump(), text);
    }
}

TEST(StudioNodeData, RequiredKeysAndDefaults) {
    struct Case {
        const char* json;
        const char* key;
    };
    const Case cases[] = {
        {R"({"text":"d","nodeId":1,"nodeType":814,"prompt":"p","role":"r","ragCount":3})", "containProfile"},
        {R"({"text":"t","nodeId":1,"nodeType":663,"maxRecCount":2,"inputRules":[],"items":[]})", "agentName"},
        {R"({"text":"t","nodeId":1,"nodeType":663,"maxRecCount":2,"agentName":"a","items":[]})",
         "inputRules"},
        {R"({"text":"s","nodeId":1,"nodeType":473,"systemPrompt":"sp","flows":[{"jsonId":1,"name":"n","icon":"","prompt":"",)"
         R"("description":"","type":1,"flowType":1}]})",
         "flows[0].alias"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(qd::test::failedKey([&] { BaseNodeData::fromJson(Json::parse(c.json)); }),
                  QString::fromLatin1(c.key));
    }
    const auto report = std::dynamic_pointer_cast<UserReportNodeData>(BaseNodeData::fromJson(Json::parse(
        R"({"text":"t","nodeId":1,"nodeType":663,"maxRecCount":2,"agentName":"a","inputRules":[],"items":[]})")));
    ASSERT_TRUE(report);
    EXPECT_EQ(report->targetId, -1);
    EXPECT_TRUE(report->enabled);

    EXPECT_EQ(
        framework::fromJson<CompareDatasetNodeData>(
            Json::parse(
                R"({"text":"t","nodeId":1,"nodeType":0,"marks":[],"code":"c","tableName":"n","description":"d"})"))
            .toJson()
            .dump(),
        R"({"text":"t","nodeId":1,"nodeType":0,"code":"c","tableName":"n","description":"d"})");
    EXPECT_EQ(qd::test::failedKey([] {
                  framework::fromJson<AgentAssistantNodeData>(
                      Json::parse(R"({"text":"t","nodeId":1,"nodeType":0,"img":""})"));
              }),
              QStringLiteral("assistantId"));

    const auto rule = framework::fromJson<RuleInputItemData>(
        Json::parse(R"({"tableName":"t","maxCount":10.7,"recentMinutes":30})"));
    EXPECT_EQ(rule.maxCount, 10);
    EXPECT_EQ(framework::toJson(rule).dump(),
              R"({"tableName":"t","keywords":null,"maxCount":10,"recentMinutes":30})");

    const auto tree = framework::fromJson<PermissionNodeData>(Json::parse(
        R"({"isModule":true,"text":"m","code":"c","children":[{"isModule":false,"text":"f","code":"c.f","children":[],"checked":true}],"checked":false})"));
    ASSERT_EQ(tree.children.size(), 1u);
    EXPECT_TRUE(tree.children[0].checked);
    EXPECT_THROW(
        framework::fromJson<PermissionNodeData>(Json::parse(
            R"({"isModule":true,"text":"m","code":"c","children":[{"isModule":false,"text":"f","code":"c.f","checked":true}],"checked":false})")),
        framework::JsonError);
}

TEST(TaskDistributeUserData, ReadsUnderTheCardTables) {
    framework::UserDataFactory factory;
    TaskDistributeUserData::registerKind(factory);
    const auto record = factory.read(Json::parse(
        R"({"tableName":"quiz_card","id":44,"nodeId":3,"nodeType":657,"modeType":2,"text":"t","chatId":9})"));
    const auto* task = dynamic_cast<const TaskDistributeUserData*>(record.get());
    ASSERT_TRUE(task);
    EXPECT_EQ(task->tableName, QStringLiteral("unknown"));
    EXPECT_EQ(task->id, 0);
    EXPECT_EQ(task->chatId, 0);
    EXPECT_EQ(task->color(), framework::DisplayColors::grey());
    EXPECT_EQ(
        task->toJson().dump(),
        R"({"text":"t","dateTime":0,"jsonId":0,"img":"","startTime":null,"endTime":null,"targetId":-1,"nodeId":3,)"
        R"("nodeType":657,"tableType":null,"modeType":2,"contentType":null,"tmpId":null,"intro":null,"minutes":null})");
    for (const char* table : {"content_card", "interview_card", "tools_card"}) {
        EXPECT_TRUE(factory.hasKind(QString::fromLatin1(table)));
    }
}

}  // namespace
}  // namespace qd::models
