#pragma once

#include "framework/core/record.h"
#include "models/agent/page/page_component_base.h"

#include <QList>
#include <QString>

#include <optional>

namespace qd::models {

// Diagram source and a title.
struct MermaidComponent final : PageComponentBase {
    std::optional<QString> code;
    std::optional<QString> title;

    static const framework::RecordSchema<MermaidComponent>& schema();
    static MermaidComponent fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "MermaidComponent"; }
    QString schemaName() const override { return QStringLiteral("MERMAID"); }
};

}  // namespace qd::models
