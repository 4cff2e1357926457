#pragma once

#include "framework/core/record.h"
#include "models/agent/page/page_component_base.h"

#include <QList>
#include <QString>

#include <optional>

namespace qd::models {

// A paragraph; "textStyle" is a style code ("bold", "muted").
struct TextComponent final : PageComponentBase {
    std::optional<QString> text;
    std::optional<QString> textStyle;

    static const framework::RecordSchema<TextComponent>& schema();
    static TextComponent fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "TextComponent"; }
    QString schemaName() const override { return QStringLiteral("TEXT"); }
};

}  // namespace qd::models
