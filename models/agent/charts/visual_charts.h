#pragma once

#include "framework/core/record.h"
#include "models/agent/agent_schema.h"
#include "models/agent/charts/visual_chart.h"

#include <QList>
#include <QString>

namespace qd::models {

// Charts in order ("VISUAL_CHARTS").
struct VisualCharts final : AgentSchema {
    QList<VisualChart> charts;

    static const framework::RecordSchema<VisualCharts>& schema();
    static VisualCharts fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "VisualCharts"; }

    bool isEmpty() const { return charts.isEmpty(); }
    bool isNotEmpty() const { return !charts.isEmpty(); }
};

}  // namespace qd::models
