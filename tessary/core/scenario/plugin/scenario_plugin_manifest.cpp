#include "tessary/core/scenario/plugin/scenario_plugin_manifest.h"

#include "tessary/core/scenario/models/agentic_scenario.h"
#include "tessary/core/scenario/models/json_coercion.h"

#include <algorithm>

namespace qd::tessary {

namespace {

[[noreturn]] void invalid(const QString& message) {
    throw ScenarioPluginManifestException(QStringLiteral("manifest_invalid"), message);
}

QString trimmedText(const Json& value) {
    return jsonAsString(value).value_or(QString()).trimmed();
}

bool isSchemaTwo(const Json* value) {
    if (value == nullptr || !value->is_number()) {
        return false;
    }
    if (value->is_number_float()) {
        return value->get<double>() == ScenarioPluginManifest::kSchemaVersion;
    }
    return value->is_number_unsigned()
               ? value->get<quint64>() == quint64(ScenarioPluginManifest::kSchemaVersion)
               : value->get<qint64>() == ScenarioPluginManifest::kSchemaVersion;
}

}  // namespace

QString ScenarioPluginManifestException::toString() const {
    return QStringLiteral("ScenarioPluginManifestException(") + code_ + QStringLiteral("): ") + message();
}

std::optional<QString> ScenarioPluginManifest::providerFor(const QString& kindName) const {
    for (const auto& [kind, id] : providers) {
        if (kind == kindName) {
            return id;
        }
    }
    return std::nullopt;
}

ScenarioPluginManifest ScenarioPluginManifest::fromScenario(const AgenticScenario& scenario) {
    const Json* declared = jsonMember(scenario.metadata, "scenarioPlugin");
    if (declared == nullptr || !declared->is_object()) {
        throw ScenarioPluginManifestException(QStringLiteral("manifest_missing"),
                                              QStringLiteral("Scenario ") + scenario.scenarioId +
                                                  QStringLiteral(" does not declare scenarioPlugin."));
    }
    Json json = *declared;
    if (!json.contains("scenarioId")) {
        json["scenarioId"] = scenario.scenarioId.toStdString();
    }
    if (!json.contains("version")) {
        json["version"] = scenario.version.toStdString();
    }
    ScenarioPluginManifest manifest = fromJson(json);
    if (manifest.scenarioId != scenario.scenarioId || manifest.version != scenario.version) {
        throw ScenarioPluginManifestException(
            QStringLiteral("manifest_mismatch"),
            QStringLiteral("scenarioPlugin identity/version must match its Scenario."));
    }
    return manifest;
}

ScenarioPluginManifest ScenarioPluginManifest::fromJson(const Json& json) {
    if (!isSchemaTwo(jsonMember(json, "schemaVersion"))) {
        throw ScenarioPluginManifestException(
            QStringLiteral("schema_unsupported"),
            QStringLiteral("ScenarioPluginManifest requires schemaVersion 2."));
    }
    ScenarioPluginManifest manifest;
    if (const Json* providers = jsonMember(json, "providers");
        providers != nullptr && providers->is_object()) {
        for (const auto& [key, value] : providers->items()) {
            const QString kind = toQString(key).trimmed();
            const QString id = trimmedText(value);
            if (kind.isEmpty() || id.isEmpty()) {
                invalid(
                    QStringLiteral("ScenarioPluginManifest.providers cannot contain empty keys or values."));
            }
            // A key that trims to one seen before keeps its place and takes the later id.
            auto same = std::find_if(manifest.providers.begin(), manifest.providers.end(),
                                     [&](const auto& entry) { return entry.first == kind; });
            if (same != manifest.providers.end()) {
                same->second = id;
            } else {
                manifest.providers.append({kind, id});
            }
        }
    }
    for (auto [key, member] : {std::pair{"scenarioId", &ScenarioPluginManifest::scenarioId},
                               {"version", &ScenarioPluginManifest::version},
                               {"domain", &ScenarioPluginManifest::domain},
                               {"profileType", &ScenarioPluginManifest::profileType},
                               {"hostScope", &ScenarioPluginManifest::hostScope}}) {
        const QString text = trimmedText(jsonValueAt(json, key));
        if (text.isEmpty()) {
            invalid(QStringLiteral("ScenarioPluginManifest.") + QLatin1String(key) +
                    QStringLiteral(" is required."));
        }
        manifest.*member = text;
    }
    return manifest;
}

Json ScenarioPluginManifest::toJson() const {
    Json json = Json::object();
    json["schemaVersion"] = schemaVersion;
    json["scenarioId"] = scenarioId.toStdString();
    json["version"] = version.toStdString();
    json["domain"] = domain.toStdString();
    json["profileType"] = profileType.toStdString();
    json["hostScope"] = hostScope.toStdString();
    if (!providers.isEmpty()) {
        Json map = Json::object();
        for (const auto& [kind, id] : providers) {
            map[kind.toStdString()] = id.toStdString();
        }
        json["providers"] = std::move(map);
    }
    return json;
}

}  // namespace qd::tessary
