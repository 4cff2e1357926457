#include "tessary/core/output/structured_output_step.h"

#include "tessary/core/agent/models/agent.h"
#include "tessary/core/output/output_schema_registry.h"
#include "tessary/core/output/scenario_schema_loader.h"
#include "tessary/core/scenario/scenario_resolution.h"

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

AgenticScenarioOutputContract contractOf(const char* json) {
    return AgenticScenarioOutputContract::fromJson(Json::parse(json));
}

TEST(StructuredOutputRequest, ShapedPerProviderAndContract) {
    const AgenticScenarioOutputContract schema =
        contractOf(R"({"format":"json","jsonSchema":{"type":"object"}})");
    struct Case {
        const char* name;
        std::optional<AgenticScenarioOutputContract> contract;
        bool skillActive;
        const char* provider;
        bool submitTool;
        bool toolChoice;
        bool responseFormat;
    };
    const QList<Case> cases{
        {"no contract", std::nullopt, false, "deepseek", false, false, false},
        {"a text contract", contractOf(R"({"format":"text"})"), false, "anthropic", false, false, false},
        {"OpenAI-compatible", schema, false, "deepseek", false, false, true},
        {"Anthropic is forced to submit", schema, false, "anthropic", true, true, false},
        {"a skill's contract is offered, not forced", schema, true, "anthropic", true, false, false},
        {"the tool follows the id in any case, the format only the exact id", schema, false, "Anthropic",
         true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StructuredOutputRequest request = structuredOutputRequest(
            c.contract, c.skillActive, QString::fromUtf8(c.provider), QStringLiteral("intake"));
        EXPECT_EQ(request.submitTool.has_value(), c.submitTool);
        EXPECT_EQ(request.toolChoice.has_value(), c.toolChoice);
        EXPECT_EQ(request.responseFormat.has_value(), c.responseFormat);
        EXPECT_EQ(request.instruction.isEmpty(),
                  !c.contract || c.contract->format == ScenarioOutputFormat::text);
    }
    const StructuredOutputRequest anthropic = structuredOutputRequest(schema, false, "anthropic", "intake");
    EXPECT_EQ(*anthropic.toolChoice, Json::parse(R"({"type":"tool","name":"submit_envelope"})"));
    EXPECT_EQ(
        anthropic.submitTool->dump(),
        R"({"type":"function","function":{"name":"submit_envelope","description":"Submit the final structured )"
        R"(output envelope.","parameters":{"type":"object"}}})");
    EXPECT_EQ(
        submitEnvelopeTool(contractOf(R"({"format":"json"})"))["function"]["parameters"],
        Json::parse(
            R"({"type":"object","properties":{"schemaVersion":{"type":"string"},"blocks":{"type":"array"},)"
            R"("structuredData":{"type":"object"}},"required":["blocks"]})"));
}

TEST(StructuredOutputRequest, TheContractInForce) {
    ScenarioResolution resolution;
    resolution.scenario.output = contractOf(R"({"format":"json","schemaId":"scenario"})");
    AgenticAgent agent;
    agent.outputContract = contractOf(R"({"format":"json","schemaId":"agent"})");
    const auto skill = std::optional(contractOf(R"({"format":"json","schemaId":"skill"})"));
    const auto idOf = [](const std::optional<AgenticScenarioOutputContract>& contract) {
        return contract ? contract->schemaId.value_or(QStringLiteral("?")) : QStringLiteral("none");
    };
    EXPECT_EQ(idOf(outputContractInForce(skill, &resolution, &agent)), QStringLiteral("skill"));
    EXPECT_EQ(idOf(outputContractInForce(std::nullopt, &resolution, &agent)), QStringLiteral("agent"));
    EXPECT_EQ(idOf(outputContractInForce(std::nullopt, &resolution, nullptr)), QStringLiteral("scenario"));
    EXPECT_EQ(idOf(outputContractInForce(std::nullopt, nullptr, nullptr)), QStringLiteral("none"));
    resolution.scenario.capabilities.delivery.tool = QStringLiteral(" deliver ");
    EXPECT_EQ(idOf(outputContractInForce(std::nullopt, &resolution, &agent)), QStringLiteral("none"));
    EXPECT_EQ(idOf(outputContractInForce(skill, &resolution, &agent)), QStringLiteral("skill"));
}

TEST(StructuredOutputStep, WhatIsReadAsAnEnvelope) {
    struct Case {
        const char* json;
        bool envelope;
    };
    for (const Case& c : {Case{R"({"blocks":null})", true},
                          Case{R"({"stage":"documents","sections":[],"importability":{}})", true},
                          Case{R"({"stage":"documents","sections":{},"importability":{}})", false},
                          Case{R"({"stage":"documents","sections":[]})", false}, Case{R"({"a":1})", false},
                          Case{R"([{"blocks":[]}])", false}}) {
        EXPECT_EQ(looksLikeEnvelopeOrLegacyDocument(Json::parse(c.json)), c.envelope) << c.json;
    }
}

TEST(StructuredOutputStep, ValidationMessages) {
    const QStringList four{"a", "b", "c", "d"};
    EXPECT_EQ(structuredOutputValidationMessage(
                  contractOf(R"({"format":"json","renderPolicy":"showValidationError"})"), four),
              QStringLiteral("模型返回的结构化结果不符合当前模式要求：a；b；c"));
    EXPECT_EQ(structuredOutputValidationMessage(
                  contractOf(R"({"format":"json","renderPolicy":"showValidationError"})"), {}),
              QStringLiteral("模型返回的数据格式不符合当前模式要求，请点击重试。"));
    EXPECT_EQ(structuredOutputValidationMessage(contractOf(R"({"format":"json"})"), four),
              QStringLiteral("模型返回的数据格式不符合当前模式要求，请点击重试。"));
}

TEST(StructuredOutputStep, ALegacyDocumentPassesAndTextContractsAreNotChecked) {
    OutputSchemaRegistry registry;
    ScenarioSchemaLoader loader(registry);
    const AgenticScenarioOutputContract json = contractOf(R"({"format":"json"})");
    StructuredOutputAnswer answer;
    answer.contract = &json;
    answer.agentId = QStringLiteral("writer");
    answer.rawText = QStringLiteral(R"({"stage":"documents","sections":[],"importability":{}})");
    const std::optional<StructuredOutputOutcome> outcome = resolveStructuredOutput(answer, loader);
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->completed);
    EXPECT_EQ(outcome->structuredOutput["isLegacyDocumentResult"], Json(true));
    EXPECT_FALSE(outcome->structuredOutput.contains("envelope"));
    EXPECT_EQ(outcome->structuredOutput["schemaId"], Json());
    EXPECT_EQ(outcome->structuredOutput["schemaSource"], Json("none"));

    const AgenticScenarioOutputContract text = contractOf(R"({"format":"text"})");
    answer.contract = &text;
    EXPECT_FALSE(resolveStructuredOutput(answer, loader));
    answer.contract = nullptr;
    EXPECT_FALSE(resolveStructuredOutput(answer, loader)) << "no contract and no scenario";
}

}  // namespace
}  // namespace qd::tessary
