#pragma once

#include "framework/core/json.h"

#include <QString>

#include <optional>

namespace qd::tessary {

using framework::Json;

// How a product module is shown: a view compiled into the application, or a server-driven
// scenario UI document.
enum class ScenarioModuleRendererKind { nativeFlutter, sdui, unknown };

QString scenarioModuleRendererKindText(ScenarioModuleRendererKind kind);
// Trimmed, case-insensitive; unknown texts (and null) give `unknown`.
ScenarioModuleRendererKind scenarioModuleRendererKindFromJson(const Json& value);

// A scenario's binding to a built-in product module.
struct ScenarioModuleBinding {
    QString kind = QStringLiteral("fixedScenarioModule");
    QString moduleId;
    std::optional<QString> moduleVersion;
    bool lockUi = true;
    bool lockInteraction = true;
    bool allowForkToCustom = true;
    ScenarioModuleRendererKind renderer = ScenarioModuleRendererKind::unknown;
    // Every entry of the source map but "renderer", known keys included: a binding read and
    // written again carries them twice, which stored documents rely on.
    Json metadata = Json::object();

    bool isFixedScenarioModule() const;

    // A non-map gives the empty binding (kind and module id empty). A flag that is neither a
    // boolean nor null fails with a JsonError.
    static ScenarioModuleBinding fromJson(const Json& value);
    Json toJson() const;
};

}  // namespace qd::tessary
