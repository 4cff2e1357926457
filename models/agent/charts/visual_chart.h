#pragma once

#include "framework/core/record.h"
#include "models/charts/chart_option.h"

#include <QList>
#include <QString>

#include <optional>

namespace qd::models {

// One chart with its chart option (axes and series) and an explanation.
struct VisualChart {
    QString title;
    QString type;
    std::optional<QString> explain;
    ChartOption option;

    static const framework::RecordSchema<VisualChart>& schema();
    static VisualChart fromJson(const framework::Json& json);
    framework::Json toJson() const;
};

}  // namespace qd::models
