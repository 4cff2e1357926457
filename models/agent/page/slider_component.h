#pragma once

#include "framework/core/record.h"
#include "models/agent/page/page_component_base.h"

#include <QList>
#include <QString>

namespace qd::models {

// End labels and an integer range with its step.
struct SliderComponent final : PageComponentBase {
    QString left;
    QString right;
    int min = 0;
    int max = 100;
    double step = 1.0;

    static const framework::RecordSchema<SliderComponent>& schema();
    static SliderComponent fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "SliderComponent"; }
    QString schemaName() const override { return QStringLiteral("SLIDER"); }
};

}  // namespace qd::models
