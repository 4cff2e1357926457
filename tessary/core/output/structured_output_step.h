#pragma once

#include "framework/core/json.h"
#include "tessary/core/scenario/models/scenario_output_contract.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace qd::tessary {

using framework::Json;

struct AgenticAgent;
struct ScenarioResolution;
class ScenarioSchemaLoader;

// The tool through which an Anthropic model hands in its structured result.
inline constexpr auto kSubmitEnvelopeTool = "submit_envelope";

// The contract one iteration of a turn answers under: a contract a skill activated in this turn,
// else none when the scenario delivers through a tool of its own, else the agent's, else the
// scenario's.
std::optional<AgenticScenarioOutputContract> outputContractInForce(
    const std::optional<AgenticScenarioOutputContract>& skillContract, const ScenarioResolution* resolution,
    const AgenticAgent* agent);

// What a request carries for the contract in force; all empty for a text contract or none.
struct StructuredOutputRequest {
    // Appended to the tool definitions (Anthropic).
    std::optional<Json> submitTool;
    // Merged into the leading system message when not empty.
    QString instruction;
    std::optional<Json> responseFormat;
    std::optional<Json> toolChoice;
};

// `formatName` names the response format when the contract has no schema id: the scenario's id,
// else the agent's, else "structured_output". A skill's contract offers the submit tool without
// forcing it.
StructuredOutputRequest structuredOutputRequest(const std::optional<AgenticScenarioOutputContract>& contract,
                                                bool skillContractActive, const QString& providerId,
                                                const QString& formatName);

// The submit tool in function form; its parameters are the contract's schema or a plain envelope.
Json submitEnvelopeTool(const AgenticScenarioOutputContract& contract);
// Whether the provider takes "response_format"; Anthropic does not.
bool providerSupportsStructuredOutput(const QString& providerId);
// A decoded answer worth reading as an envelope: it has "blocks", or it is an older document result.
bool looksLikeEnvelopeOrLegacyDocument(const Json& value);
// The text the user sees when an answer fails the check.
QString structuredOutputValidationMessage(const AgenticScenarioOutputContract& contract,
                                          const QStringList& errors);

// One answer to check.
struct StructuredOutputAnswer {
    // The iteration's contract; null falls back to the scenario's.
    const AgenticScenarioOutputContract* contract = nullptr;
    const ScenarioResolution* resolution = nullptr;
    std::optional<QString> agentId;
    QString providerId;
    QString modelId;
    QString rawText;
    QDateTime processedAt;
};

struct StructuredOutputOutcome {
    // The message content: the answer, the hidden-JSON note or the validation message.
    QString text;
    // The "structuredOutput" record the chat pane renders.
    Json structuredOutput;
    bool completed = false;
    QStringList errors;
    std::optional<QString> scenarioId;
};

// Parses, validates and reads as an envelope an answer under a JSON contract; none when no JSON
// contract applies (the answer stays free text). Never throws for bad model output.
std::optional<StructuredOutputOutcome> resolveStructuredOutput(const StructuredOutputAnswer& answer,
                                                               ScenarioSchemaLoader& loader);

}  // namespace qd::tessary
