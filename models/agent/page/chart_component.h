#pragma once

#include "framework/core/record.h"
#include "models/agent/page/page_component_base.h"

#include <QList>
#include <QString>

#include <optional>

namespace qd::models {

// A chart: type code, title and the chart option as JSON text, decoded by the chart card.
struct ChartComponent final : PageComponentBase {
    std::optional<QString> chartType;
    std::optional<QString> chartTitle;
    std::optional<QString> ecOption;

    static const framework::RecordSchema<ChartComponent>& schema();
    static ChartComponent fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "ChartComponent"; }
    QString schemaName() const override { return QStringLiteral("CHART"); }
};

}  // namespace qd::models
