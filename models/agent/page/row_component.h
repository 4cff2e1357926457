#pragma once

#include "framework/core/record.h"
#include "models/agent/page/page_component_base.h"

#include <QList>
#include <QString>

namespace qd::models {

// Children side by side.
struct RowComponent final : PageComponentBase {
    QList<PageComponentPtr> children;

    static const framework::RecordSchema<RowComponent>& schema();
    static RowComponent fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "RowComponent"; }
    QString schemaName() const override { return QStringLiteral("ROW"); }
};

}  // namespace qd::models
