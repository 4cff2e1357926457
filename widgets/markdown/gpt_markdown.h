#pragma once

#include "widgets/markdown/gpt_markdown_config.h"

namespace qd::widgets {

// The application's options around the engine: text normalisation, the effective style and the
// code-block routing ("mermaid" fences become diagrams, every other fence a code view).
class GptMarkdown {
public:
    // CR LF and lone CR become LF; white space at both ends goes.
    static QString normalize(const QString& text);
    // A given style replaces the theme's body style whole.
    static GptMarkdownConfig config(const MdContext& context, const std::optional<MdTextStyle>& style,
                                    LinkTap onLinkTap, LinkBuilder linkBuilder);
    // The view of one fenced block: a diagram when the language, trimmed and lower-cased, is
    // "mermaid", else the code view under the language as written.
    static std::shared_ptr<const MdBlock> defaultCodeBuilder(const MdContext& context,
                                                             const QString& language, const QString& code,
                                                             bool closed);
    // The code view of `code` under `language` in the theme's colours.
    static std::shared_ptr<MdBlock> codeField(const MdContext& context, const QString& language,
                                              const QString& code);
    // The spans of a whole text as the Markdown view shows it.
    static QList<Span> render(const MdContext& context, const QString& text,
                              const std::optional<MdTextStyle>& style, LinkTap onLinkTap = {},
                              LinkBuilder linkBuilder = {});
};

}  // namespace qd::widgets
