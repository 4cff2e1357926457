#include "models/studio/studio_records.h"
#include "framework/core/errors.h"
#include "framework/models/user_data/user_data_factory.h"
#include "models/studio/studio_insight.h"
#include "models/studio/tool_config_fields.h"
#include "testing/record_test_support.h"

#include <gtest/gtest.h>

namespace qd::models {
namespace {

using framework::Json;

Json agentJson() {
    return Json::parse(R"({"id": 5.7, "userId": 1, "projectId": 2, "templateId": 3, "name": "随访助手",
        "description": "d", "iconData": 4, "type": 1, "official": false, "status": 1, "subscribe": true,
        "review": false, "timerId": 0, "intervalTime": 0, "createTime": 0, "updateTime": 1})");
}

TEST(StudioAgent, ReadsStrictlyAndWritesAllKeys) {
    const auto agent = framework::fromJson<StudioAgent>(agentJson());
    EXPECT_EQ(agent.id, 5);
    EXPECT_FALSE(agent.icon);
    EXPECT_EQ(agent.createTimeStr(), QStringLiteral("/"));
    const Json written = framework::toJson(agent);
    EXPECT_EQ(written.size(), 18u);
    EXPECT_TRUE(written["icon"].is_null() && written["triggers"].is_null());
    EXPECT_EQ(framework::fromJson<StudioAgent>(written), agent);
    for (const char* key : {"official", "name", "timerId"}) {
        Json missing = agentJson();
        missing.erase(key);
        EXPECT_EQ(test::failedKey([&] { framework::fromJson<StudioAgent>(missing); }),
                  QString::fromLatin1(key));
    }
    Json wrong = agentJson();
    wrong["official"] = 1;
    EXPECT_THROW(framework::fromJson<StudioAgent>(wrong), framework::JsonError);
    wrong = agentJson();
    wrong["id"] = "5";
    EXPECT_THROW(framework::fromJson<StudioAgent>(wrong), framework::JsonError);
    wrong = agentJson();
    wrong["status"] = nullptr;
    EXPECT_THROW(framework::fromJson<StudioAgent>(wrong), framework::JsonError);
}

TEST(StudioTemplate, FlowIdAndTimes) {
    const auto tpl = framework::fromJson<StudioTemplate>(Json::parse(R"({"id": 9, "userId": 1, "name": "n",
        "description": "d", "projectId": 0, "jsonId": 321, "flowType": 2, "type": 1, "key": "k", "status": 0,
        "createTime": 0, "updateTime": 0})"));
    EXPECT_EQ(tpl.flowId(), QStringLiteral("321_9"));
    EXPECT_EQ(tpl.createTimeStr(), QStringLiteral("/"));
    EXPECT_TRUE(framework::toJson(tpl)["config"].is_null());
    EXPECT_EQ(test::keysOf(framework::toJson(tpl)).front(), "id");
    EXPECT_THROW(framework::fromJson<StudioDataset>(Json::parse(R"({"id": 1})")), framework::JsonError);
}

TEST(StudioInsight, ReadsThroughTheUserDataFactory) {
    framework::UserDataFactory factory;
    StudioInsight::registerKind(factory);
    const framework::UserDataPtr read = factory.read(Json::parse(
        R"({"tableName": "studio_insight", "userId": 3, "updateTime": 10, "output": "", "title": "标题",
            "startTime": 5, "userInfo": {"userId": 3, "type": 1, "status": 1, "nickName": "医生"}})"));
    const auto* insight = dynamic_cast<const StudioInsight*>(read.get());
    ASSERT_NE(insight, nullptr);
    EXPECT_EQ(insight->tableName, QStringLiteral("unknown"));
    EXPECT_EQ(insight->label(), QStringLiteral("AI 洞察"));
    EXPECT_EQ(insight->content(), QStringLiteral("暂无内容"));
    EXPECT_TRUE(insight->isEmpty());
    EXPECT_EQ(insight->startTime, 5);
    EXPECT_FALSE(insight->endTime);
    EXPECT_EQ(insight->twinId, -1);
    ASSERT_TRUE(insight->userInfo);
    EXPECT_EQ(insight->userInfo->nickName, QStringLiteral("医生"));
    const Json written = insight->toJson();
    EXPECT_EQ(test::keysOf(written),
              (std::vector<std::string>{"id", "text", "createTime", "title", "jsonId", "flowType", "img",
                                        "userId", "startTime", "endTime", "product", "agentId", "triggerId",
                                        "input", "output", "message", "updateTime", "userInfo"}));
    EXPECT_THROW(factory.read(Json::parse(R"({"tableName": "studio_insight", "userId": 3})")),
                 framework::JsonError);
    EXPECT_THROW(factory.read(Json::parse(R"({"tableName": "studio_insight", "userId": 3, "updateTime": 1,
        "userInfo": "x"})")),
                 framework::JsonError);
}

TEST(ToolConfigFields, RulesAndCompaction) {
    namespace f = tool_config_fields;
    const Json map =
        Json::parse(R"({"name": "", "status": "12", "bad": "x1", "n": 2.9, "gone": null, "keep": 0})");
    EXPECT_EQ(f::requiredText(map, "name"), QString());
    EXPECT_EQ(f::requiredInteger(map, "status"), 12);
    EXPECT_EQ(f::requiredInteger(map, "n"), 2);
    try {
        f::requiredInteger(map, "bad");
        FAIL() << "a non-numeric text must fail";
    } catch (const f::ToolConfigFormatError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Missing or invalid bad"));
    }
    EXPECT_THROW(f::requiredText(map, "status2"), f::ToolConfigFormatError);
    EXPECT_THROW(f::requiredText(map, "keep"), f::ToolConfigFormatError);
    EXPECT_FALSE(f::optionalInteger(Json(true)));
    const Json compacted = f::compact(Json::parse(R"({"a": 1, "b": null, "c": "x"})"));
    EXPECT_EQ(test::keysOf(compacted), (std::vector<std::string>{"a", "c"}));
}

}  // namespace
}  // namespace qd::models
