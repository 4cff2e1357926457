#include "tessary/widgets/scenario/scenario_ui_renderer_registry.h"

#include "framework/ui/widgets/theme_adapt.h"
#include "tessary/core/scenario/models/json_coercion.h"
#include "tessary/widgets/chat_view_kit.h"
#include "tessary/widgets/named_builders.h"

#include <QBoxLayout>

namespace qd::tessary {

namespace {

NamedBuilders<ScenarioUiRendererRegistry::Builder>& renderers() {
    static NamedBuilders<ScenarioUiRendererRegistry::Builder> builders;
    return builders;
}

// The value at a dotted path ("a.b") of the data; null when a step is missing.
framework::Json valueAt(const framework::Json& data, const QString& path) {
    const framework::Json* at = &data;
    for (const QString& step : path.split(u'.', Qt::SkipEmptyParts)) {
        if (!at->is_object() || !at->contains(framework::toStdString(step))) {
            return {};
        }
        at = &(*at)[framework::toStdString(step)];
    }
    return *at;
}

}  // namespace

void ScenarioUiRendererRegistry::registerRenderer(const QString& key, Builder builder) {
    renderers().insert(key.trimmed(), std::move(builder));
}

QWidget* ScenarioUiRendererRegistry::build(QWidget* context, const ScenarioUiRenderContext& render) {
    if (const Builder* builder = renderers().find(render.spec.rendererKey())) {
        return (*builder)(context, render);
    }
    return buildPanel(render);
}

QWidget* ScenarioUiRendererRegistry::buildPanel(const ScenarioUiRenderContext& render) {
    const auto& colors = kit::scheme();
    const ScenarioUiSpec& spec = render.spec;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    const QColor accent = render.validationFailed ? colors.error : colors.primary;
    column->addWidget(kit::row({kit::icon(render.validationFailed ? QStringLiteral("error_outline")
                                                                  : QStringLiteral("fact_check_outlined"),
                                          accent, 18),
                                kit::text(spec.title.value_or(render.scenario.scenarioName),
                                          {.size = 15, .color = colors.onSurface, .weight = 600}),
                                nullptr},
                               8));
    if (spec.subtitle) {
        column->addWidget(kit::text(*spec.subtitle, {.size = 12, .color = accent, .weight = 500}));
    }
    if (spec.description) {
        column->addWidget(kit::text(*spec.description, {.size = 13, .color = colors.onSurfaceVariant}));
    }
    for (const QString& error : render.errors) {
        column->addWidget(kit::text(error, {.size = 12, .color = colors.error, .selectable = true}));
    }
    for (const QString& warning : render.warnings) {
        column->addWidget(kit::text(warning, {.size = 12, .color = QColor(0xF5, 0x7C, 0x00), .selectable = true}));
    }
    for (const ScenarioUiFieldSpec& field : spec.fields) {
        const framework::Json value = valueAt(render.data, field.valuePath.value_or(field.key));
        column->addWidget(kit::row(
            {kit::text(field.label.value_or(field.key) + QStringLiteral("："),
                       {.size = 13, .color = colors.onSurfaceVariant, .weight = 500, .wrap = false}),
             kit::text(jsonAsString(value).value_or(QStringLiteral("—")), {.size = 13, .color = colors.onSurface,
                                                                            .selectable = true}),
             nullptr},
            6));
    }
    if (spec.showRawJson && !render.data.is_null()) {
        framework::BoxDecoration code;
        code.fill = colors.surfaceContainerHigh;
        code.radii = framework::CornerRadii::all(8);
        column->addWidget(kit::box(
            kit::text(framework::toQString(render.data.dump(2, ' ', false, framework::Json::error_handler_t::replace)),
                      {.size = 12, .color = colors.onSurfaceVariant, .selectable = true, .mono = true}),
            code, framework::EdgeInsets::all(10)));
    }
    framework::BoxDecoration decoration;
    decoration.fill = framework::paperColor(Qt::white);
    decoration.border = framework::BoxBorder::uniform(kit::withAlpha(accent, 0.35), 1);
    decoration.radii = framework::CornerRadii::all(12);
    auto* panel = kit::box(content, decoration, framework::EdgeInsets::all(12));
    panel->setObjectName(QStringLiteral("scenarioPanel"));
    return panel;
}

}  // namespace qd::tessary
