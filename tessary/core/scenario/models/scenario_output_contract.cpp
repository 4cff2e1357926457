#include "tessary/core/scenario/models/scenario_output_contract.h"

#include "tessary/core/scenario/models/json_coercion.h"

namespace qd::tessary {

namespace {

ScenarioOutputFormat parseFormat(const std::optional<QString>& text) {
    if (!text) {
        return ScenarioOutputFormat::text;
    }
    const QString lower = text->toLower();
    if (lower == u"json" || lower == u"structured_json" || lower == u"structured-json") {
        return ScenarioOutputFormat::json;
    }
    return ScenarioOutputFormat::text;
}

ScenarioRenderPolicy parseRenderPolicy(const std::optional<QString>& text) {
    if (!text) {
        return ScenarioRenderPolicy::showText;
    }
    const QString lower = text->toLower();
    if (lower == u"hide_raw_json" || lower == u"hiderawjson") {
        return ScenarioRenderPolicy::hideRawJson;
    }
    if (lower == u"show_validation_error" || lower == u"showvalidationerror") {
        return ScenarioRenderPolicy::showValidationError;
    }
    return ScenarioRenderPolicy::showText;
}

}  // namespace

QString scenarioOutputFormatName(ScenarioOutputFormat format) {
    return format == ScenarioOutputFormat::json ? QStringLiteral("json") : QStringLiteral("text");
}

QString scenarioRenderPolicyName(ScenarioRenderPolicy policy) {
    switch (policy) {
        case ScenarioRenderPolicy::hideRawJson:
            return QStringLiteral("hideRawJson");
        case ScenarioRenderPolicy::showValidationError:
            return QStringLiteral("showValidationError");
        case ScenarioRenderPolicy::showText:
            break;
    }
    return QStringLiteral("showText");
}

AgenticScenarioOutputContract AgenticScenarioOutputContract::fromJson(const Json& value) {
    AgenticScenarioOutputContract contract;
    if (!value.is_object()) {
        return contract;
    }
    contract.rawFormat = jsonAsString(jsonValueAt(value, "format"));
    contract.format = parseFormat(contract.rawFormat);
    contract.schemaId = jsonAsString(jsonValueAt(value, "schemaId"));
    if (const Json& schema = jsonValueAt(value, "jsonSchema"); schema.is_object()) {
        contract.jsonSchema = schema;
    }
    contract.strict = jsonStrictBool(value, "strict", false);
    contract.renderPolicy = parseRenderPolicy(jsonAsString(jsonValueAt(value, "renderPolicy")));
    contract.eventName = jsonAsString(jsonValueAt(value, "eventName"));
    contract.blocks = jsonAsStringList(jsonValueAt(value, "blocks"));
    return contract;
}

Json AgenticScenarioOutputContract::toJson() const {
    Json json = Json::object();
    json["format"] = (rawFormat ? *rawFormat : scenarioOutputFormatName(format)).toStdString();
    if (schemaId) {
        json["schemaId"] = schemaId->toStdString();
    }
    if (jsonSchema) {
        json["jsonSchema"] = *jsonSchema;
    }
    json["strict"] = strict;
    json["renderPolicy"] = scenarioRenderPolicyName(renderPolicy).toStdString();
    if (eventName) {
        json["eventName"] = eventName->toStdString();
    }
    if (!blocks.isEmpty()) {
        json["blocks"] = toJsonTextList(blocks);
    }
    return json;
}

bool AgenticScenarioOutputContract::isDefault() const {
    return format == ScenarioOutputFormat::text && !schemaId && !jsonSchema && !eventName && !strict &&
           renderPolicy == ScenarioRenderPolicy::showText && blocks.isEmpty();
}

}  // namespace qd::tessary
