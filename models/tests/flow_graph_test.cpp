#include "framework/core/errors.h"
#include "models/engine/info/chat_flow_info.h"
#include "models/engine/info/nav_flow_info.h"
#include "models/engine/studio_node_info.h"
#include "models/messages/message_body.h"
#include "models/tests/flow_fixtures.h"
#include "testing/decoder_fixtures.h"
#include "testing/record_test_support.h"

#include <gtest/gtest.h>

namespace qd::models {
namespace {

using framework::Json;
using test::flowJson;
using test::FlowNode;

TEST(ChatFlowInfo, ReadsAndWritesTheGraphInItsOrder) {
    const char* text =
        R"({"id":"f","nodes":{"7":{"id":7,"name":"n","label":"l","data":{"nodeType":115,"text":"s","nodeId":7},)"
        R"("inputs":null,"outputs":{"chatNext":{"connections":[{"node":3}]},"funNext":null}},"3":{"id":3,"name":"n",)"
        R"("label":"l","data":{"nodeType":101,"text":"t","nodeId":3},"inputs":{"chatPre":{"connections":[{"node":7}]}},)"
        R"("outputs":null}},"chatFlowType":7})";
    const auto flow = framework::fromJson<ChatFlowInfo>(Json::parse(text));
    EXPECT_EQ(framework::toJson(flow).dump(), text);
    EXPECT_EQ(flow.nodes.ids(), (QList<qint64>{7, 3}));

    struct Case {
        const char* name;
        const char* json;
        const char* key;
    };
    const Case failures[] = {
        {"node key not a number", R"({"id":"f","nodes":{"x":{"id":1,"name":"","label":"","data":{}}}})",
         "nodes.x"},
        {"null in data", R"({"id":"f","nodes":{"1":{"id":1,"name":"","label":"","data":{"text":null}}}})",
         "nodes.1.data.text"},
        {"no label", R"({"id":"f","nodes":{"1":{"id":1,"name":"","data":{}}}})", "nodes.1.label"},
        {"connection without node",
         R"({"id":"f","nodes":{"1":{"id":1,"name":"","label":"","data":{},"outputs":{"chatNext":{"connections":[{}]}}}}})",
         "nodes.1.outputs.chatNext.connections[0].node"},
        {"no id", R"({"nodes":{}})", "id"},
    };
    for (const Case& c : failures) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(qd::test::failedKey([&] { framework::fromJson<ChatFlowInfo>(Json::parse(c.json)); }),
                  QString::fromLatin1(c.key));
    }
    EXPECT_EQ(framework::fromJson<ChatFlowInfo>(Json::parse(R"({"id":"f","nodes":{},"chatFlowType":12.9})"))
                  .chatFlowType,
              12);
    EXPECT_EQ(framework::fromJson<NavFlowInfo>(Json::parse(R"({"id":"f","nodes":{}})")).chatFlowType, 26);
}

TEST(ChatFlowInfo, WalksTheFirstConnection) {
    // 1 -> 2 -> (3, 4); 3 -> 5; 4 hangs only off the second connection.
    auto flow = framework::fromJson<ChatFlowInfo>(flowJson({
        {1, test::startData(1), {2}},
        {2, test::radioData(2), {3, 4}},
        {3, test::radioData(3), {5}},
        {4, test::radioData(4), {}},
        {5, test::endData(5), {}},
    }));
    EXPECT_EQ(flow.nextChatNode()->id, 1);
    EXPECT_EQ(flow.nextChatNode()->id, 2);
    EXPECT_EQ(flow.nextChatNode()->id, 3);
    EXPECT_EQ(flow.nextChatNode()->id, 5);
    EXPECT_EQ(flow.nextChatNode(), nullptr);
    EXPECT_EQ(flow.cursor()->id, 5);
    EXPECT_EQ(flow.executedNodeIds(), (QList<qint64>{2, 3}));
    EXPECT_EQ(flow.currentBranchNodesCount(), 3);

    EXPECT_FALSE(flow.fixCursorById(99));
    EXPECT_EQ(flow.cursor()->id, 5);
    EXPECT_TRUE(flow.fixCursorById(2));
    EXPECT_EQ(flow.nextChatNode()->id, 3);

    // A step to an id outside the graph clears the cursor; the next step starts at the root.
    auto broken = framework::fromJson<ChatFlowInfo>(flowJson({{1, test::startData(1), {9}}}));
    EXPECT_EQ(broken.nextChatNode()->id, 1);
    EXPECT_EQ(broken.nextChatNode(), nullptr);
    EXPECT_EQ(broken.cursor(), nullptr);
    EXPECT_EQ(broken.nextChatNode()->id, 1);
}

TEST(ChatFlowInfo, ReturnableAndWayBack) {
    auto flow = framework::fromJson<ChatFlowInfo>(flowJson({
        {3, test::textData(3), {5}},
        {5, test::radioData(5), {9}},
        {9, test::radioData(9), {12}},
        {12, test::radioData(12), {}},
    }));
    EXPECT_FALSE(flow.isReturnable(5));
    EXPECT_TRUE(flow.isReturnable(9));
    EXPECT_FALSE(flow.isReturnable(3));
    EXPECT_EQ(flow.getBackExecutedNode(12)->id, 9);
    EXPECT_EQ(flow.getBackExecutedNode(5), nullptr);

    auto rootless = framework::fromJson<ChatFlowInfo>(flowJson({{1, test::textData(1), {1}}}));
    EXPECT_THROW(rootless.first(), FlowGraphError);
    EXPECT_THROW(rootless.isReturnable(1), FlowGraphError);
}

TEST(ChatFlowInfo, QuestionListStopsAtANodeAlreadyPassed) {
    // 1 -> 2 -> 3 -> 2: the chain comes back; the list holds each question once and ends.
    auto flow = framework::fromJson<ChatFlowInfo>(flowJson({
        {1, test::startData(1), {2}},
        {2, test::radioData(2), {3}},
        {3, test::radioData(3), {2}},
    }));
    EXPECT_EQ(flow.executedNodeIds(), (QList<qint64>{2, 3}));
}

TEST(ChatFlowInfo, SupportCheckAndQuestionCount) {
    struct Case {
        const char* name;
        std::vector<FlowNode> nodes;
        bool supported;
        qint64 count;
    };
    const Case cases[] = {
        {"empty", {}, true, 0},
        {"local kinds",
         {{1, test::startData(1), {2}}, {2, test::radioData(2), {3}}, {3, test::endData(3), {}}},
         true,
         1},
        {"a slider question", {{1, test::startData(1), {2}}, {2, Json{{"nodeType", 207}}, {}}}, false, 1},
        {"a finish node", {{1, test::startData(1), {2}}, {2, test::finishData(2), {}}}, false, 0},
        {"no node type", {{1, Json{{"text", "t"}}, {}}}, false, 0},
        {"node type as text", {{1, Json{{"nodeType", "209"}}, {}}}, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto flow = framework::fromJson<ChatFlowInfo>(flowJson(c.nodes));
        EXPECT_EQ(flow.checkAllNodesSupported(), c.supported);
        if (c.count >= 0) {
            EXPECT_EQ(flow.currentBranchNodesCount(), c.count);
        }
    }
    const auto node =
        framework::fromJson<ChatNodeInfo>(Json::parse(R"({"id":1,"name":"","label":"","data":{}})"));
    EXPECT_EQ(node.text(), QStringLiteral("NaN"));
    EXPECT_EQ(node.nodeType(), 0);
    EXPECT_FALSE(node.getInfo());
}

TEST(NavFlowInfo, CategoriesOwnTheChainUpToTheNextCategory) {
    // A -> x -> y -> B -> z
    auto nav = framework::fromJson<NavFlowInfo>(flowJson({
        {1, test::categoryData(1, 0), {2}},
        {2, test::textData(2), {3}},
        {3, test::textData(3), {4}},
        {4, test::categoryData(4, 1), {5}},
        {5, test::textData(5), {}},
    }));
    nav.parseCategories();
    ASSERT_EQ(nav.categories.size(), 2);
    ASSERT_EQ(nav.categories[0]->categoryList.size(), 2);
    EXPECT_EQ(nav.categories[0]->categoryList[1]->nodeId, 3);
    ASSERT_EQ(nav.categories[1]->categoryList.size(), 1);
    EXPECT_EQ(nav.categories[1]->categoryList[0]->nodeId, 5);
    EXPECT_EQ(nav.categories[0]->toJson().dump(),
              R"({"text":"c1","nodeId":1,"nodeType":327,"fixedNodeId":10,"index":0})");

    // A -> x -> y -> x: the loop ends the category.
    auto looped = framework::fromJson<NavFlowInfo>(flowJson({
        {1, test::categoryData(1, 0), {2}},
        {2, test::textData(2), {3}},
        {3, test::textData(3), {2}},
    }));
    looped.parseCategories();
    ASSERT_EQ(looped.categories.size(), 1);
    EXPECT_EQ(looped.categories[0]->categoryList.size(), 2);

    auto none = framework::fromJson<NavFlowInfo>(flowJson({{1, test::textData(1), {}}}));
    none.parseCategories();
    EXPECT_TRUE(none.categories.isEmpty());
}

TEST(StudioNodeInfo, TextFallsBackToTheLabel) {
    const auto node = StudioNodeInfo::fromJson(
        Json::parse(R"({"id":4,"text":null,"label":"L","info":{"text":"a","nodeId":4,"nodeType":500}})"));
    EXPECT_EQ(node.text, QStringLiteral("L"));
    EXPECT_EQ(framework::toJson(node).dump(),
              R"({"id":4,"text":"L","info":{"text":"a","nodeId":4,"nodeType":500,"marks":[]}})");
    EXPECT_THROW(
        StudioNodeInfo::fromJson(Json::parse(R"({"id":4,"info":{"text":"a","nodeId":4,"nodeType":500}})")),
        framework::JsonError);
}

}  // namespace
}  // namespace qd::models

namespace qd::models {
namespace {

// The fuzz seeds: every reader either reads or fails with an error, and every walk ends.
TEST(ChatFlowInfo, DecoderFixturesReadOrFailCleanly) {
    for (const std::string& text : qd::test::fixtures::chatFlowTexts()) {
        SCOPED_TRACE(text);
        const Json json = Json::parse(text);
        try {
            auto flow = framework::fromJson<ChatFlowInfo>(json);
            for (qsizetype step = 0; step <= flow.nodes.size() && flow.nextChatNode(); ++step) {
            }
            (void)flow.executedNodeIds();
        } catch (const framework::Error&) {
        }
        try {
            (void)MessageBody::fromJson(json);
        } catch (const framework::Error&) {
        }
        try {
            (void)BaseNodeData::fromJson(json);
        } catch (const framework::Error&) {
        }
    }
}

}  // namespace
}  // namespace qd::models
