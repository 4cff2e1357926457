#pragma once

#include "framework/core/record.h"

#include <QList>
#include <QString>

#include <optional>

namespace qd::models {

// One chart with its chart option (axes and series; checked when read) and an explanation.
struct VisualChart {
    QString title;
    QString type;
    std::optional<QString> explain;
    framework::Json option;

    static const framework::RecordSchema<VisualChart>& schema();
    static VisualChart fromJson(const framework::Json& json);
    framework::Json toJson() const;
};

}  // namespace qd::models
