#include "tessary/core/output/output_contract.h"

#include "tessary/core/scenario/models/agentic_scenario.h"

namespace qd::tessary {

namespace {

QString trimmedOrEmpty(const std::optional<QString>& text) {
    return text ? text->trimmed() : QString();
}

}  // namespace

std::optional<Json> toResponseFormat(const AgenticScenarioOutputContract& contract, const QString& name) {
    if (contract.format != ScenarioOutputFormat::json) {
        return std::nullopt;
    }
    const QString schemaId = trimmedOrEmpty(contract.schemaId);
    if (!contract.jsonSchema && !contract.strict) {
        return Json{{"type", "json_object"}};
    }
    Json schema = Json::object();
    schema["name"] = (schemaId.isEmpty() ? name : schemaId).toStdString();
    schema["schema"] = contract.jsonSchema ? *contract.jsonSchema : Json{{"type", "object"}};
    schema["strict"] = contract.strict;
    Json format = Json::object();
    format["type"] = "json_schema";
    format["json_schema"] = std::move(schema);
    return format;
}

QString toSystemInstruction(const AgenticScenarioOutputContract& contract) {
    if (contract.format != ScenarioOutputFormat::json) {
        return {};
    }
    QString out =
        QStringLiteral("Output must be valid JSON.\nReturn JSON only, without markdown fences or prose.\n");
    if (const QString id = trimmedOrEmpty(contract.schemaId); !id.isEmpty()) {
        out += QStringLiteral("Schema ID: ") + id + u'\n';
    }
    if (contract.strict) {
        out += QStringLiteral("Strict mode: extra text before or after JSON is not allowed.\n");
    }
    if (const QString event = trimmedOrEmpty(contract.eventName); !event.isEmpty()) {
        out += QStringLiteral("Event name: ") + event + u'\n';
    }
    if (contract.jsonSchema) {
        out += QStringLiteral("Follow this JSON schema exactly:\n") +
               QString::fromStdString(
                   contract.jsonSchema->dump(-1, ' ', false, Json::error_handler_t::replace)) +
               u'\n';
    }
    if (!contract.blocks.isEmpty()) {
        out += QStringLiteral("Allowed block types: ") + contract.blocks.join(QStringLiteral(", ")) +
               QStringLiteral(".\n");
    }
    // Trimmed at the end only.
    while (!out.isEmpty() && out.back().isSpace()) {
        out.chop(1);
    }
    return out;
}

std::optional<AgenticScenarioOutputContract> resolveOutputContract(
    const std::optional<AgenticScenarioOutputContract>& agentContract,
    const std::optional<AgenticScenarioOutputContract>& scenario,
    const std::optional<AgenticScenarioOutputContract>& singleMessage) {
    if (singleMessage) {
        return singleMessage;
    }
    if (agentContract) {
        return agentContract;
    }
    return scenario;
}

bool scenarioDeclaresDeliveryTool(const AgenticScenario* scenario) {
    return scenario && !trimmedOrEmpty(scenario->capabilities.delivery.tool).isEmpty();
}

}  // namespace qd::tessary
