#include "tessary/core/output/structured_output_step.h"

#include "tessary/core/agent/models/agent.h"
#include "tessary/core/output/output_contract.h"
#include "tessary/core/output/output_envelope_parser.h"
#include "tessary/core/output/output_json_text.h"
#include "tessary/core/output/scenario_schema_loader.h"
#include "tessary/core/output/structured_output_parser.h"
#include "tessary/core/output/structured_output_validator.h"
#include "tessary/core/scenario/models/json_coercion.h"
#include "tessary/core/scenario/scenario_resolution.h"
#include "tessary/core/session/models/session_message.h"

#include <QFileInfo>

namespace qd::tessary {

namespace {

const QString kHiddenJson = QStringLiteral("已生成结构化结果。");
const QString kValidationFailed = QStringLiteral("模型返回的数据格式不符合当前模式要求，请点击重试。");
const QString kValidationErrorsShown = QStringLiteral("模型返回的结构化结果不符合当前模式要求：");
constexpr int kErrorsShown = 3;

Json optionalText(const std::optional<QString>& text) {
    return text ? Json(text->toStdString()) : Json();
}

bool isJson(const AgenticScenarioOutputContract& contract) {
    return contract.format == ScenarioOutputFormat::json;
}

// Schema files named by a relative id are looked up beside the scenario's package file.
std::optional<QString> packageDirectory(const AgenticScenario* scenario) {
    if (!scenario || scenario->location.trimmed().isEmpty()) {
        return std::nullopt;
    }
    return QFileInfo(scenario->location).path();
}

}  // namespace

std::optional<AgenticScenarioOutputContract> outputContractInForce(
    const std::optional<AgenticScenarioOutputContract>& skillContract, const ScenarioResolution* resolution,
    const AgenticAgent* agent) {
    if (skillContract) {
        return skillContract;
    }
    const AgenticScenario* scenario = resolution ? &resolution->scenario : nullptr;
    if (scenarioDeclaresDeliveryTool(scenario)) {
        return std::nullopt;
    }
    if (agent && agent->outputContract) {
        return agent->outputContract;
    }
    if (scenario) {
        return scenario->output;
    }
    return std::nullopt;
}

StructuredOutputRequest structuredOutputRequest(const std::optional<AgenticScenarioOutputContract>& contract,
                                                bool skillContractActive, const QString& providerId,
                                                const QString& formatName) {
    StructuredOutputRequest request;
    if (!contract) {
        return request;
    }
    const bool json = isJson(*contract);
    const bool anthropic = providerId.toLower() == u"anthropic";
    if (anthropic && json) {
        request.submitTool = submitEnvelopeTool(*contract);
    }
    request.instruction = toSystemInstruction(*contract);
    if (json && providerSupportsStructuredOutput(providerId)) {
        request.responseFormat = toResponseFormat(*contract, formatName);
    }
    if (anthropic && json && !skillContractActive) {
        request.toolChoice = Json::object({{"type", "tool"}, {"name", kSubmitEnvelopeTool}});
    }
    return request;
}

Json submitEnvelopeTool(const AgenticScenarioOutputContract& contract) {
    Json parameters;
    if (contract.jsonSchema) {
        parameters = *contract.jsonSchema;
    } else {
        parameters = Json::parse(R"({"type":"object","properties":{"schemaVersion":{"type":"string"},)"
                                 R"("blocks":{"type":"array"},"structuredData":{"type":"object"}},)"
                                 R"("required":["blocks"]})");
    }
    Json function = Json::object();
    function["name"] = kSubmitEnvelopeTool;
    function["description"] = "Submit the final structured output envelope.";
    function["parameters"] = std::move(parameters);
    return Json::object({{"type", "function"}, {"function", std::move(function)}});
}

bool providerSupportsStructuredOutput(const QString& providerId) {
    return providerId != u"anthropic";
}

bool looksLikeEnvelopeOrLegacyDocument(const Json& value) {
    if (!value.is_object()) {
        return false;
    }
    if (value.contains("blocks")) {
        return true;
    }
    const auto stage = value.find("stage");
    const auto sections = value.find("sections");
    return stage != value.end() && outputValueText(*stage) == u"documents" && sections != value.end() &&
           sections->is_array() && value.contains("importability");
}

QString structuredOutputValidationMessage(const AgenticScenarioOutputContract& contract,
                                          const QStringList& errors) {
    if (contract.renderPolicy == ScenarioRenderPolicy::showValidationError && !errors.isEmpty()) {
        return kValidationErrorsShown + errors.mid(0, kErrorsShown).join(QStringLiteral("；"));
    }
    return kValidationFailed;
}

std::optional<StructuredOutputOutcome> resolveStructuredOutput(const StructuredOutputAnswer& answer,
                                                               ScenarioSchemaLoader& loader) {
    const AgenticScenario* scenario = answer.resolution ? &answer.resolution->scenario : nullptr;
    const AgenticScenarioOutputContract* contract = answer.contract;
    if (!contract && scenario) {
        contract = &scenario->output;
    }
    if (!contract || !isJson(*contract)) {
        return std::nullopt;
    }
    // A scenario that delivers through its own tool is not checked under its own contract.
    if (!answer.contract && scenarioDeclaresDeliveryTool(scenario)) {
        return std::nullopt;
    }

    StructuredOutputParseResult parsed = StructuredOutputParser::parse(answer.rawText, contract->strict);
    const OutputSchemaResolution schema =
        loader.resolveNow(contract->jsonSchema, packageDirectory(scenario), contract->schemaId);
    const bool schemaUnavailable =
        contract->schemaId && !contract->schemaId->trimmed().isEmpty() && !schema.schema;
    QStringList schemaErrors;
    if (schemaUnavailable && schema.error) {
        schemaErrors.append(*schema.error);
    }

    std::optional<OutputEnvelopeParseResult> envelope;
    if (parsed.parsedSuccessfully && parsed.parsedData &&
        looksLikeEnvelopeOrLegacyDocument(*parsed.parsedData)) {
        envelope = OutputEnvelopeParser::parse(*parsed.parsedData);
    }
    const QStringList blockErrors = envelope && envelope->envelope ? envelope->errors : QStringList();

    const bool validatorRuns = parsed.parsedSuccessfully && !schemaUnavailable;
    StructuredOutputValidationResult validation;
    validation.validatedSuccessfully = false;
    if (validatorRuns) {
        validation = StructuredOutputValidator::validate(*parsed.parsedData, schema.schema.value_or(Json()));
    }

    QStringList errors = schemaErrors;
    if (validatorRuns) {
        errors += validation.errors;
    }
    if (!parsed.parsedSuccessfully) {
        errors += parsed.errors;
    }
    errors += blockErrors;
    const bool completed = parsed.parsedSuccessfully && !schemaUnavailable &&
                           validation.validatedSuccessfully && blockErrors.isEmpty();

    Json record = Json::object();
    const std::string fallbackId = answer.agentId ? answer.agentId->toStdString() : std::string();
    record["scenarioId"] = scenario ? scenario->scenarioId.toStdString()
                                    : (answer.agentId ? fallbackId : std::string("agent_output"));
    record["scenarioName"] = scenario ? scenario->scenarioName.toStdString()
                                      : (answer.agentId ? fallbackId : std::string("Agent output"));
    if (scenario) {
        record["scenarioVersion"] = scenario->version.toStdString();
        if (scenario->ui && scenario->ui->is_object()) {
            record["scenarioUi"] = *scenario->ui;
        }
    }
    record["format"] = "json";
    record["schemaId"] = optionalText(contract->schemaId);
    record["schemaSource"] = outputSchemaSourceName(schema.source).toStdString();
    if (schemaUnavailable) {
        record["schemaUnavailable"] = true;
        if (!schemaErrors.isEmpty()) {
            record["schemaErrors"] = toJsonTextList(schemaErrors);
        }
    }
    if (envelope) {
        if (envelope->envelope) {
            record["envelope"] = envelope->envelope->toJson();
        }
        record["envelopeParsedSuccessfully"] = envelope->envelopeParsedSuccessfully;
        if (envelope->legacyDocument) {
            record["isLegacyDocumentResult"] = true;
        }
        if (!envelope->blockParseWarnings.isEmpty()) {
            record["blockParseWarnings"] = toJsonTextList(envelope->blockParseWarnings);
        }
        if (!envelope->errors.isEmpty()) {
            record["blockParseErrors"] = toJsonTextList(envelope->errors);
        }
    }
    record["eventName"] = optionalText(contract->eventName);
    record["strict"] = contract->strict;
    record["renderPolicy"] = scenarioRenderPolicyName(contract->renderPolicy).toStdString();
    record["providerId"] = answer.providerId.toStdString();
    record["modelId"] = answer.modelId.toStdString();
    record["rawText"] = answer.rawText.toStdString();
    record["normalizedText"] = parsed.normalizedText.toStdString();
    record["parseStrategy"] =
        parsed.strategy ? Json(structuredOutputParseStrategyName(*parsed.strategy).toStdString()) : Json();
    record["parseWarnings"] = toJsonTextList(parsed.warnings);
    record["validationErrors"] = toJsonTextList(errors);
    record["parsedData"] = parsed.parsedData ? std::move(*parsed.parsedData) : Json();
    record["parsedSuccessfully"] = parsed.parsedSuccessfully;
    record["validatedSuccessfully"] = validation.validatedSuccessfully;
    record["processedAt"] = toIso8601(answer.processedAt).toStdString();
    record["status"] = completed ? "completed" : "validation_failed";
    if (!completed) {
        record["errors"] = toJsonTextList(errors);
    }

    StructuredOutputOutcome outcome;
    outcome.completed = completed;
    outcome.errors = errors;
    if (scenario) {
        outcome.scenarioId = scenario->scenarioId;
    }
    if (completed) {
        outcome.text =
            contract->renderPolicy == ScenarioRenderPolicy::hideRawJson ? kHiddenJson : answer.rawText;
    } else {
        outcome.text = structuredOutputValidationMessage(*contract, errors);
    }
    outcome.structuredOutput = std::move(record);
    return outcome;
}

}  // namespace qd::tessary
