#pragma once

#include "framework/core/record.h"
#include "models/agent/page/page_component_base.h"

#include <QList>
#include <QString>

namespace qd::models {

// A separator line. The only component whose JSON names its kind.
struct DividerComponent final : PageComponentBase {
    static const framework::RecordSchema<DividerComponent>& schema();
    static DividerComponent fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "DividerComponent"; }
    QString schemaName() const override { return QStringLiteral("DIVIDER"); }
};

}  // namespace qd::models
