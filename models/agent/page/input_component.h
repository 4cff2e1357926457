#pragma once

#include "framework/core/record.h"
#include "models/agent/page/page_component_base.h"

#include <QList>
#include <QString>

namespace qd::models {

// An input's placeholder.
struct InputComponent final : PageComponentBase {
    QString placeholder;

    static const framework::RecordSchema<InputComponent>& schema();
    static InputComponent fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "InputComponent"; }
    QString schemaName() const override { return QStringLiteral("INPUT"); }
};

}  // namespace qd::models
