#pragma once

#include "framework/core/record.h"
#include "models/agent/page/page_component_base.h"

#include <QList>
#include <QString>

namespace qd::models {

// Children with an arrangement code.
struct LayoutComponent final : PageComponentBase {
    int layout = 1;
    QList<PageComponentPtr> children;

    static const framework::RecordSchema<LayoutComponent>& schema();
    static LayoutComponent fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "LayoutComponent"; }
    QString schemaName() const override { return QStringLiteral("LAYOUT"); }
};

}  // namespace qd::models
