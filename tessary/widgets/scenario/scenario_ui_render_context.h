#pragma once

#include "framework/core/json.h"
#include "tessary/core/scenario/models/agentic_scenario.h"
#include "tessary/core/scenario/models/scenario_ui_document.h"
#include "tessary/core/scenario/models/scenario_ui_spec.h"
#include "tessary/stores/chat_message.h"

#include <QStringList>

#include <optional>

namespace qd::tessary {

class ScenarioRuntimeController;

// What a scenario view of one chat message is drawn from.
struct ScenarioUiRenderContext {
    // A transient scenario made for this message ("message://<id>").
    AgenticScenario scenario;
    std::optional<ScenarioUiDocument> document;
    ScenarioUiSpec spec;
    ChatMessage message;
    // The message's "structuredOutput" map, empty when absent.
    framework::Json structuredOutput = framework::Json::object();
    // "parsedData", else "data", else "parsedResult"; null when none.
    framework::Json data;
    QString content;
    QString rawText;
    QStringList errors;
    QStringList warnings;
    bool validationFailed = false;
    QString renderPolicy;
    QString previewMode;
    // Not owned; may be null.
    ScenarioRuntimeController* controller = nullptr;
};

}  // namespace qd::tessary
