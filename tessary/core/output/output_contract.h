#pragma once

#include "framework/core/json.h"
#include "tessary/core/scenario/models/scenario_output_contract.h"

#include <QString>

#include <optional>

namespace qd::tessary {

struct AgenticScenario;

// The "response_format" of an OpenAI-compatible request for a JSON contract; none for a text
// contract. The schema is named by the contract's schema id, else by `name`.
std::optional<Json> toResponseFormat(const AgenticScenarioOutputContract& contract, const QString& name);

// The plain instruction that tells the model what to answer; "" for a text contract.
QString toSystemInstruction(const AgenticScenarioOutputContract& contract);

// The contract in force: the single message's, else the agent's, else the scenario's.
std::optional<AgenticScenarioOutputContract> resolveOutputContract(
    const std::optional<AgenticScenarioOutputContract>& agentContract,
    const std::optional<AgenticScenarioOutputContract>& scenario,
    const std::optional<AgenticScenarioOutputContract>& singleMessage);

// Whether the scenario hands its result to a delivery tool instead of answering under its contract.
bool scenarioDeclaresDeliveryTool(const AgenticScenario* scenario);

}  // namespace qd::tessary
