#pragma once

#include "framework/core/record.h"
#include "models/agent/page/page_component_base.h"

#include <QList>
#include <QString>

namespace qd::models {

// Children one under another.
struct ColumnComponent final : PageComponentBase {
    QList<PageComponentPtr> children;

    static const framework::RecordSchema<ColumnComponent>& schema();
    static ColumnComponent fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "ColumnComponent"; }
    QString schemaName() const override { return QStringLiteral("COLUMN"); }
};

}  // namespace qd::models
