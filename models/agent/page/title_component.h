#pragma once

#include "framework/core/record.h"
#include "models/agent/page/page_component_base.h"

#include <QList>
#include <QString>

#include <optional>

namespace qd::models {

// A heading with its level.
struct TitleComponent final : PageComponentBase {
    std::optional<QString> text;
    std::optional<int> level;

    static const framework::RecordSchema<TitleComponent>& schema();
    static TitleComponent fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "TitleComponent"; }
    QString schemaName() const override { return QStringLiteral("TITLE"); }
};

}  // namespace qd::models
