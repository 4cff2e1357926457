#pragma once

#include "framework/core/record.h"
#include "models/agent/page/page_component_base.h"

#include <QList>
#include <QString>

#include <optional>

namespace qd::models {

// Markdown text.
struct MarkdownComponent final : PageComponentBase {
    std::optional<QString> content;

    static const framework::RecordSchema<MarkdownComponent>& schema();
    static MarkdownComponent fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "MarkdownComponent"; }
    QString schemaName() const override { return QStringLiteral("MARKDOWN"); }
};

}  // namespace qd::models
