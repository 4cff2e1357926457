#pragma once

#include "widgets/markdown/gpt_markdown_theme.h"
#include "widgets/markdown/md_span.h"

#include <functional>
#include <memory>
#include <optional>

namespace qd::framework {
struct ThemeData;
}

namespace qd::widgets {

class GenerateMemo;

// What the components read from their surroundings: the Markdown theme of the rendering and the
// few application colours and sizes some views fall back to.
struct MdContext {
    std::shared_ptr<const GptMarkdownThemeData> theme;
    QColor onSurface;
    QColor surface;
    QColor onInverseSurface;
    QColor primary;
    QColor onPrimary;
    QColor primaryContainer;
    QColor onPrimaryContainer;
    qreal bodyMediumSize = 14;
    // Streaming only: the spans of inner texts from the last renders.
    std::shared_ptr<GenerateMemo> memo;

    // The context of `app` with `theme` as the rendering's Markdown theme (fresh data when null).
    static MdContext fromTheme(const framework::ThemeData& app,
                               std::shared_ptr<const GptMarkdownThemeData> theme = nullptr);
    // The context of the installed application theme.
    static MdContext current();
};

// Makes the view of one fenced code block: language, code, and whether the closing fence came.
using CodeBlockBuilder = std::function<std::shared_ptr<const MdBlock>(
    const MdContext& context, const QString& language, const QString& code, bool closed)>;

// The render options every component receives. Immutable; the text direction is always left to
// right, so it is not stored.
struct GptMarkdownConfig {
    MdTextStyle style;
    LinkTap onLinkTap;
    CodeBlockBuilder codeBlockBuilder;
    LinkBuilder linkBuilder;

    GptMarkdownConfig copyWith(std::optional<MdTextStyle> newStyle = {}) const {
        GptMarkdownConfig c = *this;
        if (newStyle) {
            c.style = *newStyle;
        }
        return c;
    }
    // Callbacks are not compared: a new callback alone does not regenerate.
    bool isSame(const GptMarkdownConfig& other) const { return style == other.style; }
};

}  // namespace qd::widgets
