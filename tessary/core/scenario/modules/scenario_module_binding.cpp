#include "tessary/core/scenario/modules/scenario_module_binding.h"

#include "tessary/core/scenario/models/json_coercion.h"

namespace qd::tessary {

namespace {}  // namespace

QString scenarioModuleRendererKindText(ScenarioModuleRendererKind kind) {
    switch (kind) {
        case ScenarioModuleRendererKind::nativeFlutter:
            return QStringLiteral("nativeFlutter");
        case ScenarioModuleRendererKind::sdui:
            return QStringLiteral("sdui");
        case ScenarioModuleRendererKind::unknown:
            break;
    }
    return QStringLiteral("unknown");
}

ScenarioModuleRendererKind scenarioModuleRendererKindFromJson(const Json& value) {
    const QString text = jsonAsString(value).value_or(QString()).trimmed().toLower();
    if (text == u"nativeflutter" || text == u"native_flutter" || text == u"flutter") {
        return ScenarioModuleRendererKind::nativeFlutter;
    }
    if (text == u"sdui" || text == u"scenario_sdui") {
        return ScenarioModuleRendererKind::sdui;
    }
    return ScenarioModuleRendererKind::unknown;
}

bool ScenarioModuleBinding::isFixedScenarioModule() const {
    const QString trimmedKind = kind.trimmed();
    return !trimmedKind.isEmpty() && trimmedKind == u"fixedScenarioModule" && !moduleId.trimmed().isEmpty();
}

ScenarioModuleBinding ScenarioModuleBinding::fromJson(const Json& value) {
    ScenarioModuleBinding binding;
    if (!value.is_object()) {
        binding.kind.clear();
        return binding;
    }
    binding.kind = jsonAsString(jsonValueAt(value, "kind")).value_or(QStringLiteral("fixedScenarioModule"));
    binding.moduleId = jsonAsString(jsonValueAt(value, "moduleId"))
                           .value_or(jsonAsString(jsonValueAt(value, "id")).value_or(QString()));
    binding.moduleVersion = jsonAsString(jsonValueAt(value, "moduleVersion"));
    if (!binding.moduleVersion) {
        binding.moduleVersion = jsonAsString(jsonValueAt(value, "version"));
    }
    const Json& lockUi = jsonValueAt(value, "lockUi");
    binding.lockUi =
        lockUi.is_null() ? jsonStrictBool(value, "locked", true) : jsonStrictBool(value, "lockUi", true);
    binding.lockInteraction = jsonStrictBool(value, "lockInteraction", true);
    binding.allowForkToCustom = jsonStrictBool(value, "allowForkToCustom", true);
    const Json& renderer = jsonValueAt(value, "renderer");
    binding.renderer =
        scenarioModuleRendererKindFromJson(renderer.is_object() ? jsonValueAt(renderer, "kind") : renderer);
    for (const auto& [key, item] : value.items()) {
        if (key != "renderer") {
            binding.metadata[key] = item;
        }
    }
    return binding;
}

Json ScenarioModuleBinding::toJson() const {
    Json json = Json::object();
    json["kind"] = kind.toStdString();
    json["moduleId"] = moduleId.toStdString();
    if (moduleVersion) {
        json["moduleVersion"] = moduleVersion->toStdString();
    }
    json["lockUi"] = lockUi;
    json["lockInteraction"] = lockInteraction;
    json["allowForkToCustom"] = allowForkToCustom;
    if (renderer != ScenarioModuleRendererKind::unknown) {
        json["renderer"] = scenarioModuleRendererKindText(renderer).toStdString();
    }
    if (!metadata.empty()) {
        json["metadata"] = metadata;
    }
    return json;
}

}  // namespace qd::tessary
