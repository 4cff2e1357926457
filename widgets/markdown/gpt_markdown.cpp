#include "widgets/markdown/gpt_markdown.h"

#include "widgets/markdown/markdown_component.h"

namespace qd::widgets {

QString GptMarkdown::normalize(const QString& text) {
    QString s = text;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s.trimmed();
}

GptMarkdownConfig GptMarkdown::config(const MdContext& context, const std::optional<MdTextStyle>& style,
                                      LinkTap onLinkTap, LinkBuilder linkBuilder) {
    GptMarkdownConfig c;
    c.style = style ? *style : context.theme->bodyStyle;
    c.onLinkTap = std::move(onLinkTap);
    c.codeBlockBuilder = &GptMarkdown::defaultCodeBuilder;
    c.linkBuilder = std::move(linkBuilder);
    return c;
}

std::shared_ptr<MdBlock> GptMarkdown::codeField(const MdContext& context, const QString& language,
                                                const QString& code) {
    const GptMarkdownThemeData& t = *context.theme;
    auto b = std::make_shared<MdBlock>(MdBlock::Kind::Code);
    b->label = language;
    b->text = code;
    b->color3 = t.codeBackgroundColor;
    b->color4 = t.codeHeaderColor;
    b->color2 = t.codeBorderColor;
    b->style2 = t.labelStyle;
    b->style2.color = t.primaryTextColor;
    b->style = t.codeStyle;
    b->color = t.secondaryTextColor;
    return b;
}

std::shared_ptr<const MdBlock> GptMarkdown::defaultCodeBuilder(const MdContext& context,
                                                               const QString& language, const QString& code,
                                                               bool closed) {
    // An unfinished fence of a streamed answer shows the same as a finished one.
    if (language.trimmed().toLower() == QLatin1String("mermaid")) {
        const GptMarkdownThemeData& t = *context.theme;
        auto b = codeField(context, QStringLiteral("mermaid"), code);
        b->kind = MdBlock::Kind::Mermaid;
        b->nodeFill = context.primaryContainer;
        b->nodeStroke = context.primary;
        b->nodeText = context.onPrimaryContainer;
        b->edgeColor = t.secondaryTextColor;
        b->edgeText = t.primaryTextColor;
        return b;
    }
    auto b = codeField(context, language, code);
    b->flag = closed;
    return b;
}

QList<Span> GptMarkdown::render(const MdContext& context, const QString& text,
                                const std::optional<MdTextStyle>& style, LinkTap onLinkTap,
                                LinkBuilder linkBuilder) {
    return MarkdownComponent::generate(
        context, normalize(text), config(context, style, std::move(onLinkTap), std::move(linkBuilder)), true);
}

}  // namespace qd::widgets
