#include "models/agent/common/summarize_content.h"
#include "models/agent/data/action_execution_result.h"
#include "models/agent/data/action_execution_start.h"
#include "models/agent/data/goal_achieved.h"
#include "models/agent/data/llm_request.h"
#include "models/agent/data/llm_response.h"
#include "models/agent/data/object_bound.h"
#include "models/agent/data/plan_formulated.h"
#include "models/agent/data/process_empty.h"
#include "models/agent/data/process_event_reader.h"
#include "models/agent/diagnosis/diagnosis_and_diff.h"
#include "models/agent/mdt/mdt_report_detail.h"
#include "models/agent/page/column_component.h"
#include "models/agent/page/page_layout.h"
#include "models/agent/symptom/symptom_details.h"
#include "models/agent_schema_convert.h"
#include "testing/decoder_fixtures.h"
#include "testing/log_capture.h"
#include "testing/record_test_support.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace qd::models {
namespace {

using framework::Json;

// The fixture beside this source. The compiler names the source relative to the build folder,
// which ctest passes in QD_BUILD_DIR; a run by hand starts in that folder.
QByteArray fixture(const char* name) {
    QString folder = QFileInfo(QString::fromUtf8(__FILE__)).path();
    const QString buildDir = qEnvironmentVariable("QD_BUILD_DIR");
    if (QFileInfo(folder).isRelative() && !buildDir.isEmpty()) {
        folder = buildDir + QLatin1Char('/') + folder;
    }
    QFile file(folder + QStringLiteral("/data/") + QString::fromUtf8(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

template <class T>
const T* as(const ProcessDataPtr& payload) {
    return dynamic_cast<const T*>(payload.get());
}

// A recorded run: every event becomes its payload, the results their records; a bad line, an
// unreadable payload and an unreadable result each cost only themselves.
TEST(AgentEventStream, RecordedRunConvertsEndToEnd) {
    test::LogCapture log("quillondesk.models.agent");
    const AgentEventStream stream = readAgentEventStream(fixture("agent_events.jsonl"));
    EXPECT_EQ(stream.skippedLines, (QList<int>{14}));
    const QList<ProcessDataPtr>& p = stream.payloads;
    ASSERT_EQ(p.size(), 13);

    const auto* plan = as<PlanFormulated>(p[0]);
    ASSERT_TRUE(plan);
    ASSERT_EQ(plan->plan.actions.size(), 2);
    EXPECT_TRUE(plan->plan.actions[1].canRerun);
    EXPECT_EQ(plan->plan.goal.name, QStringLiteral("初诊"));
    EXPECT_EQ(as<ActionExecutionStart>(p[1])->action.description, QStringLiteral("收集症状"));
    EXPECT_EQ(as<LlmRequest>(p[2])->prompt, QStringLiteral("列出症状"));

    const auto* symptoms = as<LlmResponse>(p[3]);
    ASSERT_TRUE(symptoms);
    EXPECT_EQ(symptoms->runningTime, QStringLiteral("1.2s"));
    EXPECT_EQ(symptoms->response["details"][0]["name"], "失眠");
    const auto* details = dynamic_cast<const SymptomDetails*>(symptoms->convertedSchema.get());
    ASSERT_TRUE(details);
    EXPECT_EQ(details->details.size(), 2);
    EXPECT_EQ(details->details[0].duration, QStringLiteral("2周"));

    EXPECT_EQ(as<ActionExecutionResult>(p[4])->actionStatus.status, QStringLiteral("完成"));

    const auto* page = dynamic_cast<const PageLayout*>(as<LlmResponse>(p[5])->convertedSchema.get());
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->sections[0].onlyTitle());
    const auto column = std::dynamic_pointer_cast<const ColumnComponent>(page->sections[1].components[0]);
    ASSERT_TRUE(column);
    EXPECT_EQ(
        column->toJson(),
        Json::parse(
            R"({"children": [{"children": [{"metricLabel": "HR", "metricValue": "72", "metricUnit": null,
                  "metricTrend": null}, {"schemaName": "DIVIDER"}]}]})"));

    const auto* summary = dynamic_cast<const SummarizeContent*>(as<LlmResponse>(p[6])->convertedSchema.get());
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->content, QStringLiteral("摘要"));

    // The response is kept; only its unreadable result falls back.
    const auto* diagnosis = as<LlmResponse>(p[7]);
    ASSERT_TRUE(diagnosis);
    EXPECT_STREQ(diagnosis->convertedSchema->className(), "ProcessEmpty");
    EXPECT_EQ(diagnosis->response["diagnoses"][0]["name"], 7);

    const auto* bound = as<ObjectBound>(p[8]);
    ASSERT_TRUE(bound);
    const auto* mdt = dynamic_cast<const MdtReportDetail*>(bound->convertedSchema.get());
    ASSERT_TRUE(mdt);
    EXPECT_EQ(mdt->content(), QStringLiteral("A\n专家: E\n诊断: D\nMDT综合摘要报告：\n风险监测: R"));

    EXPECT_TRUE(as<ProcessEmpty>(p[9])) << "canRerun as text";
    EXPECT_EQ(as<GoalAchieved>(p[10])->goal.description, QStringLiteral("进行中"));
    EXPECT_TRUE(as<ProcessEmpty>(p[11])) << "unknown event type";
    EXPECT_EQ(as<GoalAchieved>(p[12])->goal.description, QStringLiteral("完成初诊"));

    const QString text = log.text();
    EXPECT_TRUE(text.contains(QStringLiteral("DIAGNOSIS"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("diagnoses[0].name"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("ActionExecutionStartEvent"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("data.action.canRerun"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("line 14"))) << text.toStdString();
    for (const char* value : {"失眠", "头痛", "问诊", "摘要"}) {
        EXPECT_FALSE(text.contains(QString::fromUtf8(value))) << value;
    }
}

TEST(AgentProcessPayloads, ReadAndWrite) {
    const struct {
        const char* eventType;
        const char* data;
        const char* className;
        const char* written;
    } cases[] = {
        {"AgentProcessPlanFormulatedEvent",
         R"({"plan": {"actions": [], "goal": {"name": "G", "description": "D"}}})", "PlanFormulated",
         R"({"plan": {"actions": [], "goal": {"name": "G", "description": "D"}}})"},
        {"AgentProcessPlanFormulatedEvent", R"({"plan": {"goal": {"name": "G", "description": "D"}}})",
         "ProcessEmpty", "{}"},
        {"AgentProcessPlanFormulatedEvent",
         R"({"plan": {"actions": [{"name": "N", "description": "D"}], "goal": {"name": "G", "description": "D"}}})",
         "ProcessEmpty", "{}"},
        {"ActionExecutionResultEvent",
         R"({"runningTime": "2s", "actionStatus": {"status": "ok", "runningTime": "2s"}, "action": {"name": "N", "description": "D", "canRerun": true}})",
         "ActionExecutionResult",
         R"({"action": {"name": "N", "description": "D", "canRerun": true}, "actionStatus": {"runningTime": "2s", "status": "ok"}, "runningTime": "2s"})"},
        {"LlmRequestEvent", R"({})", "ProcessEmpty", "{}"},
        {"LlmResponseEvent", R"({"response": "text"})", "LlmResponse",
         R"({"response": "text", "runningTime": null, "prompt": null})"},
        {"ObjectBoundEvent", R"({"response": {"a": 1}})", "ObjectBound", R"({"response": {"a": 1}})"},
        {"ObjectBoundEvent", R"({})", "ObjectBound", R"({"response": null})"},
        {"GoalAchievedEvent", R"({"goal": {"name": "G", "description": "D"}})", "GoalAchieved",
         R"({"goal": {"name": "G", "description": "D"}})"},
    };
    for (const auto& c : cases) {
        const Json event{{"eventType", c.eventType}, {"data", Json::parse(c.data)}};
        const ProcessDataPtr payload = readProcessPayload(event);
        EXPECT_STREQ(payload->className(), c.className) << c.eventType << " " << c.data;
        EXPECT_EQ(payload->toJson(), Json::parse(c.written)) << c.eventType << " " << c.data;
    }
    EXPECT_STREQ(
        readProcessPayload(Json::parse(R"({"eventType": "LlmResponseEvent", "data": [1]})"))->className(),
        "ProcessEmpty");
    EXPECT_STREQ(readProcessPayload(Json("x"))->className(), "ProcessEmpty");

    LlmResponse response = LlmResponse::fromJson(Json::parse(R"({"response": "text", "prompt": "ignored"})"));
    EXPECT_EQ(response.prompt, std::nullopt);
    response.prompt = QStringLiteral("P");
    EXPECT_EQ(response.toJson(), Json::parse(R"({"response": "text", "runningTime": null, "prompt": "P"})"));
    EXPECT_EQ(LlmResponse::fromJson(response.toJson()).prompt, std::nullopt);
    EXPECT_EQ(ProcessEmpty::fromJson(Json::parse(R"({"a": 1})")).toJson(), Json::object());

    // A response without a schema name converts to the empty result.
    const ProcessDataPtr unnamed =
        readProcessPayload(Json::parse(R"({"eventType": "LlmResponseEvent", "data": {"response": "t"}})"));
    const auto* plain = as<LlmResponse>(unnamed);
    ASSERT_TRUE(plain);
    EXPECT_STREQ(plain->convertedSchema->className(), "ProcessEmpty");
}

// The fuzz seeds: each reads to what its line holds, and nothing throws.
TEST(AgentEventStream, DecoderFixtures) {
    const std::vector<std::string> texts = test::fixtures::agentResultTexts();
    const struct {
        int payloads;
        QList<int> skipped;
    } expected[] = {{1, {}}, {1, {}}, {1, {}}, {1, {2}}, {0, {1}}};
    ASSERT_EQ(texts.size(), std::size(expected));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const AgentEventStream stream =
            readAgentEventStream(QByteArrayView(texts[i].data(), qsizetype(texts[i].size())));
        EXPECT_EQ(stream.payloads.size(), expected[i].payloads) << i;
        EXPECT_EQ(stream.skippedLines, expected[i].skipped) << i;
    }
    const ProcessDataPtr payload = readProcessPayload(Json::parse(texts[0]));
    const auto* bound = as<ObjectBound>(payload);
    ASSERT_TRUE(bound);
    const auto* page = dynamic_cast<const PageLayout*>(bound->convertedSchema.get());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->sections[0].components[0]->schemaName(), QStringLiteral("ROW"));
    const AgentSchemaMap map = convertToAgentSchemaMap(Json::parse(texts[1]));
    EXPECT_EQ(map.keys(), (QList<qint64>{2, 10}));
    EXPECT_TRUE(std::holds_alternative<Json>(map.find(2)->at(0)));
}

}  // namespace
}  // namespace qd::models
