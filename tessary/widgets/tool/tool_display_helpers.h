#pragma once

#include "framework/core/json.h"

#include <QColor>
#include <QString>

#include <optional>

namespace qd::framework {
struct ColorScheme;
}

namespace qd::tessary {

// How the chat pane names a tool call: display name, icon, colour and a one-line argument text.
// One table, keyed by the tool catalogue's ids and reading the argument names the tools declare;
// every id outside it falls back to the id itself, the generic icon, no colour and no arguments.
class ToolDisplayHelpers {
public:
    ToolDisplayHelpers() = delete;

    static QString displayName(const QString& toolId);
    // `args` is the call's argument object; null or not an object counts as empty.
    static QString argsDisplay(const QString& toolId, const framework::Json& args);
    // Longer than `max` UTF-16 units: the first `max` units and "…".
    static QString truncate(const QString& text, qsizetype max);
    // Backslashes become "/"; longer than `max`: "..." and the last `max` - 3 units.
    static QString truncatePath(const QString& path, qsizetype max);
    static bool isSkill(const QString& toolId) { return toolId == u"skill"; }
    static bool isTask(const QString& toolId) { return toolId == u"task"; }
    // The Material icon name (an SVG under assets/icons/material/).
    static QString toolIcon(const QString& toolId);
    // The tool's own colour, or none (callers choose their fallback).
    static std::optional<QColor> toolIconColor(const QString& toolId, const framework::ColorScheme& scheme);

    // The tool whose output `content` is, judged from the texts the catalogue's tools print; "tool"
    // when none matches.
    static QString inferToolName(const QString& content);
    // The praxis tool whose JSON result `content` is, or none.
    static std::optional<QString> inferPraxisToolName(const QString& content);
};

}  // namespace qd::tessary
