#pragma once

#include "framework/core/record.h"
#include "models/agent/page/page_component_base.h"

#include <QList>
#include <QString>

namespace qd::models {

// A button text.
struct ButtonComponent final : PageComponentBase {
    QString text;

    static const framework::RecordSchema<ButtonComponent>& schema();
    static ButtonComponent fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "ButtonComponent"; }
    QString schemaName() const override { return QStringLiteral("BUTTON"); }
};

}  // namespace qd::models
