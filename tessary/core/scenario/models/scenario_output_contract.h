#pragma once

#include "framework/core/json.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace qd::tessary {

using framework::Json;

enum class ScenarioOutputFormat { text, json };
enum class ScenarioRenderPolicy { showText, hideRawJson, showValidationError };

QString scenarioOutputFormatName(ScenarioOutputFormat format);
QString scenarioRenderPolicyName(ScenarioRenderPolicy policy);

// What a model's answer under a scenario, agent or skill must look like. Its written form takes
// part in every scenario content hash, so key order and omissions are fixed.
struct AgenticScenarioOutputContract {
    ScenarioOutputFormat format = ScenarioOutputFormat::text;
    // The format text exactly as read, written back unchanged.
    std::optional<QString> rawFormat;
    std::optional<QString> schemaId;
    std::optional<Json> jsonSchema;
    bool strict = false;
    ScenarioRenderPolicy renderPolicy = ScenarioRenderPolicy::showText;
    std::optional<QString> eventName;
    QStringList blocks;

    // Any value reads: a non-map gives the default contract, unknown texts the defaults. Only a
    // "strict" that is neither a boolean nor null fails (JsonError).
    static AgenticScenarioOutputContract fromJson(const Json& value);
    Json toJson() const;

    // Equal to the default in every field but `rawFormat`; a scenario leaves such a contract out.
    bool isDefault() const;
};

}  // namespace qd::tessary
