#pragma once

#include "tessary/widgets/scenario/scenario_ui_render_context.h"

#include <QString>

#include <functional>

class QWidget;

namespace qd::tessary {

// Draws a scenario's UI for one chat message, by the renderer key its `ScenarioUiSpec` names. It
// starts with the built-in result panel ("builtin.business_artifact_panel", also the fallback for
// every key without a renderer of its own); the scenario UI renderer registers its views here.
class ScenarioUiRendererRegistry {
public:
    using Builder = std::function<QWidget*(QWidget* context, const ScenarioUiRenderContext& render)>;

    ScenarioUiRendererRegistry() = delete;

    static void registerRenderer(const QString& key, Builder builder);
    static QWidget* build(QWidget* context, const ScenarioUiRenderContext& render);
    // The built-in panel: title, subtitle and description, the error and warning texts, the fields
    // the `ScenarioUiSpec` lists with their values, and the raw JSON of the data when it asks for it.
    static QWidget* buildPanel(const ScenarioUiRenderContext& render);
};

}  // namespace qd::tessary
