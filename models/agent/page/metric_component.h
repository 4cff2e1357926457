#pragma once

#include "framework/core/record.h"
#include "models/agent/page/page_component_base.h"

#include <QList>
#include <QString>

#include <optional>

namespace qd::models {

// A labelled figure with its unit; "metricTrend" is a trend code ("UP", "DOWN", "FLAT").
struct MetricComponent final : PageComponentBase {
    std::optional<QString> metricLabel;
    std::optional<QString> metricValue;
    std::optional<QString> metricUnit;
    std::optional<QString> metricTrend;

    static const framework::RecordSchema<MetricComponent>& schema();
    static MetricComponent fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "MetricComponent"; }
    QString schemaName() const override { return QStringLiteral("METRIC"); }
};

}  // namespace qd::models
