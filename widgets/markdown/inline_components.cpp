#include "widgets/markdown/markdown_components.h"

namespace qd::widgets {

namespace {

constexpr auto kDotAll = QRegularExpression::DotMatchesEverythingOption;
constexpr auto kLineFlags =
    QRegularExpression::MultilineOption | QRegularExpression::DotMatchesEverythingOption;

// Index of the bracket that closes the one opened just before `from`, counting nesting, or -1.
qsizetype closingIndex(const QString& text, qsizetype from, QChar open, QChar close) {
    int depth = 0;
    for (qsizetype i = from; i < text.size(); ++i) {
        if (text[i] == open) {
            ++depth;
        } else if (text[i] == close) {
            if (depth == 0) {
                return i;
            }
            --depth;
        }
    }
    return -1;
}

// A malformed link or image shows its source rather than vanishing.
Span asSource(const QString& text, const GptMarkdownConfig& config) {
    return Span::run(text, config.style);
}

std::optional<qreal> readNumber(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? std::optional<qreal>(v) : std::nullopt;
}

}  // namespace

ATagMd::ATagMd() : InlineMd(QStringLiteral(R"((?<!\!)\[.*\]\([^\s]*\))"), {}) {
    setRequired({QStringLiteral("](")});
}

qsizetype ATagMd::lastStartWithPieces(const QString& text, qsizetype from) const {
    // A match needs a "](" whose address runs, without white space, to a ")"; its "[" comes
    // before. reaches(i): from i on, characters other than white space lead to a ")".
    bool reaches1 = false;  // reaches(i + 1)
    bool reaches2 = false;  // reaches(i + 2)
    for (qsizetype i = text.size() - 1; i >= std::max<qsizetype>(from, 0); --i) {
        if (reaches2 && text[i] == QLatin1Char(']') && text[i + 1] == QLatin1Char('(')) {
            return i - 1;
        }
        const bool reaches = text[i] == QLatin1Char(')') || (reaches1 && !md::isPatternSpace(text[i]));
        reaches2 = reaches1;
        reaches1 = reaches;
    }
    return -1;
}

bool ATagMd::keepsExtent(const QString& text, qsizetype end) const {
    for (qsizetype i = end; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u' ' || (c >= u'\t' && c <= u'\r')) {
            return true;
        }
    }
    return false;
}

Span ATagMd::span(const MdContext& context, const QString& text, const GptMarkdownConfig& config) const {
    // The link text ends at the "]" that brings the bracket count back to zero.
    qsizetype b = -1;
    int depth = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('[')) {
            ++depth;
        } else if (text[i] == QLatin1Char(']')) {
            if (depth == 1) {
                b = i;
                break;
            }
            --depth;
        }
    }
    if (b < 0 || b + 1 >= text.size() || text[b + 1] != QLatin1Char('(')) {
        return asSource(text, config);
    }
    const QString title = text.mid(1, b - 1);
    const qsizetype e = closingIndex(text, b + 2, QLatin1Char('('), QLatin1Char(')'));
    if (e < 0 || e == b + 2) {
        return asSource(text, config);
    }
    const QString url = text.mid(b + 2, e - b - 2).trimmed();
    const QList<Span> rest = MarkdownComponent::generate(context, text.mid(e + 1), config, false);

    const GptMarkdownThemeData& theme = *context.theme;
    auto link = std::make_shared<MdBlock>(MdBlock::Kind::Link);
    link->label = title;
    link->text = url;
    link->onTap = config.onLinkTap;
    link->color = theme.linkColor;
    link->color2 = theme.linkHoverColor;
    MdTextStyle linkStyle = config.style;
    linkStyle.color = theme.linkColor;
    linkStyle.underline = true;
    linkStyle.decorationColor = theme.linkColor;
    const QList<Span> titleSpans =
        MarkdownComponent::generate(context, title, config.copyWith(linkStyle), false);
    if (config.linkBuilder) {
        link->flag = true;
        link->body = {config.linkBuilder(Span::group(titleSpans, linkStyle), url, config.style)};
    } else {
        link->body = titleSpans;
    }
    link->style = config.style;
    QList<Span> children{Span::embed(link, SpanAlign::Baseline)};
    children.append(rest);
    return Span::group(children);
}

ImageMd::ImageMd() : InlineMd(QStringLiteral(R"(\!\[[^\[\]]*\]\([^\s]*\))"), {}) {
    setRequired({QStringLiteral("![")});
}

Span ImageMd::span(const MdContext&, const QString& text, const GptMarkdownConfig& config) const {
    static const QRegularExpression head(QStringLiteral(R"(\!\[([^\[\]]*)\]\()"));
    const QString trimmed = text.trimmed();
    const QRegularExpressionMatch m = head.match(trimmed);
    if (!m.hasMatch()) {
        return asSource(text, config);
    }
    const QString alt = m.captured(1);
    const qsizetype start = m.capturedEnd(0);
    const qsizetype e = closingIndex(trimmed, start, QLatin1Char('('), QLatin1Char(')'));
    const QString url = e < 0 ? QString() : trimmed.mid(start, e - start).trimmed();
    if (url.isEmpty()) {
        return asSource(text, config);
    }
    auto b = std::make_shared<MdBlock>(MdBlock::Kind::Image);
    b->label = alt;
    b->text = url;
    if (!alt.isEmpty()) {
        static const QRegularExpression size(QStringLiteral("^([0-9]+)?x?([0-9]+)?"));
        const QRegularExpressionMatch s = size.match(alt.trimmed());
        if (s.hasCaptured(1)) {
            b->width = readNumber(s.captured(1));
        }
        if (s.hasCaptured(2)) {
            b->height = readNumber(s.captured(2));
        }
    }
    return Span::embed(b, SpanAlign::Bottom);
}

EmphasisMd::EmphasisMd(Kind kind)
    : InlineMd(
          [kind] {
              switch (kind) {
                  case Kind::Strike:
                      return QStringLiteral(R"((?<!\*)\~\~(?<!\s)(.+?)(?<!\s)\~\~(?!\*))");
                  case Kind::Bold:
                      return QStringLiteral(R"((?<!\*)\*\*(?<!\s)(.+?)(?<!\s)\*\*(?!\*))");
                  case Kind::Italic:
                      return QStringLiteral(R"((?:(?<!\*)\*(?<!\s)(.+?)(?<!\s)\*(?!\*)))");
                  case Kind::Underline:
                      return QStringLiteral(R"(<u>(.*?)(?:</u>|$))");
              }
              return QString();
          }(),
          kind == Kind::Strike      ? QRegularExpression::PatternOptions{}
          : kind == Kind::Underline ? QRegularExpression::PatternOptions{kLineFlags}
                                    : QRegularExpression::PatternOptions{kDotAll}),
      kind_(kind) {
    switch (kind) {
        case Kind::Strike:
            setRequired({QStringLiteral("~~")});
            break;
        case Kind::Bold:
            setRequired({QStringLiteral("**")});
            break;
        case Kind::Italic:
            setRequired({QStringLiteral("*")});
            break;
        case Kind::Underline:
            setRequired({QStringLiteral("<u>")});
            break;
    }
}

qsizetype EmphasisMd::lastStartWithPieces(const QString& text, qsizetype from) const {
    // Bold, strike-through and italic close on a marker that follows no white space and is not
    // followed by "*"; the opening marker and at least one character come before it.
    const auto closer = [&text](QStringView marker) {
        return [&text, marker](qsizetype q) {
            const qsizetype after = q + marker.size();
            return q > 0 && !md::isPatternSpace(text[q - 1]) &&
                   (after >= text.size() || text[after] != QLatin1Char('*'));
        };
    };
    switch (kind_) {
        case Kind::Bold: {
            const qsizetype q = md::lastCloser(text, from, u"**", closer(u"**"));
            return q < 0 ? -1 : q - 3;
        }
        case Kind::Strike: {
            const qsizetype q = md::lastCloser(text, from, u"~~", closer(u"~~"));
            return q < 0 ? -1 : q - 3;
        }
        case Kind::Italic: {
            const qsizetype q = md::lastCloser(text, from, u"*", closer(u"*"));
            return q < 0 ? -1 : q - 2;
        }
        case Kind::Underline:
            break;
    }
    return text.size();
}

Span EmphasisMd::span(const MdContext& context, const QString& text, const GptMarkdownConfig& config) const {
    const QString trimmed = text.trimmed();
    const MdRegex::Match m = scanExp().match(trimmed, 0);
    MdTextStyle style = config.style;
    switch (kind_) {
        case Kind::Bold:
            style.fontWeight = 700;
            break;
        case Kind::Strike:
            style.lineThrough = true;
            style.decorationColor = style.color;
            break;
        case Kind::Italic:
            style.italic = true;
            break;
        case Kind::Underline:
            style.underline = true;
            style.decorationColor = style.color;
            break;
    }
    const QList<Span> children =
        MarkdownComponent::generate(context, m.captured(trimmed, 1), config.copyWith(style), false);
    return Span::group(children, style);
}

LatexMath::LatexMath()
    : InlineMd(QStringList{QStringLiteral(R"(\\\((.*?)\\\))")}.join(QLatin1Char('|')), kDotAll) {
    setRequired({QStringLiteral("\\(")});
}

qsizetype LatexMath::lastStartWithPieces(const QString& text, qsizetype from) const {
    const qsizetype q = md::lastCloser(text, from, u"\\)", [](qsizetype) { return true; });
    return q < 0 ? -1 : q - 2;
}

Span LatexMath::span(const MdContext& context, const QString& text, const GptMarkdownConfig& config) const {
    const QString trimmed = text.trimmed();
    return Span::embed(formulaView(context, scanExp().match(trimmed, 0).captured(trimmed, 1), config.style, true),
                       SpanAlign::Baseline);
}

HighlightedText::HighlightedText() : InlineMd(QStringLiteral(R"(`(?!`)(.+?)(?<!`)`(?!`))"), {}) {
    setRequired({QStringLiteral("`")});
}

qsizetype HighlightedText::lastStartWithPieces(const QString& text, qsizetype from) const {
    // The closing backquote has no backquote on either side.
    const qsizetype q = md::lastCloser(text, from, u"`", [&text](qsizetype at) {
        return at > 0 && text[at - 1] != QLatin1Char('`') &&
               (at + 1 >= text.size() || text[at + 1] != QLatin1Char('`'));
    });
    return q < 0 ? -1 : q - 2;
}

Span HighlightedText::span(const MdContext& context, const QString& text,
                           const GptMarkdownConfig& config) const {
    const QString trimmed = text.trimmed();
    MdTextStyle style = config.style;
    style.fontWeight = 700;
    style.background = context.theme->highlightColor;
    return Span::run(scanExp().match(trimmed, 0).captured(trimmed, 1), style);
}

SourceTag::SourceTag() : InlineMd(QStringLiteral(R"((?:【.*?)?\[(\d+?)\])"), {}) {
    setRequired({QStringLiteral("]")});
}

qsizetype SourceTag::lastStartWithPieces(const QString& text, qsizetype from) const {
    // Digits in brackets; a lead-in from "【" may start the match earlier.
    return md::lastCloser(text, from, u"[", [&text](qsizetype at) {
        qsizetype i = at + 1;
        while (i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9')) {
            ++i;
        }
        return i > at + 1 && i < text.size() && text[i] == QLatin1Char(']');
    });
}

Span SourceTag::span(const MdContext& context, const QString& text, const GptMarkdownConfig& config) const {
    const QString trimmed = text.trimmed();
    const QString number = scanExp().match(trimmed, 0).captured(trimmed, 1);
    if (number.isEmpty()) {
        return Span::run(QString(), config.style);
    }
    auto b = std::make_shared<MdBlock>(MdBlock::Kind::Badge);
    b->label = number;
    b->color = context.onInverseSurface;
    b->style = config.style;
    return Span::embed(b, SpanAlign::Middle);
}

namespace md {

QList<const MarkdownComponent*> globalComponentList() {
    static const CodeBlockMd code;
    static const LatexMathMultiLine display;
    static const NewLines newLines;
    static const BlockQuote quote;
    static const TableMd table;
    static const HTag heading;
    static const UnOrderedList bullets;
    static const OrderedList numbers;
    static const RadioButtonMd radio;
    static const CheckBoxMd check;
    static const HrLine rule;
    static const IndentMd indent;
    return {&code,    &display, &newLines, &quote, &table, &heading,
            &bullets, &numbers, &radio,    &check, &rule,  &indent};
}

QList<const MarkdownComponent*> inlineComponentList() {
    static const ATagMd link;
    static const ImageMd image;
    static const TableMd table;
    static const EmphasisMd strike(EmphasisMd::Kind::Strike);
    static const EmphasisMd bold(EmphasisMd::Kind::Bold);
    static const EmphasisMd italic(EmphasisMd::Kind::Italic);
    static const EmphasisMd underline(EmphasisMd::Kind::Underline);
    static const LatexMath formula;
    static const LatexMathMultiLine display;
    static const HighlightedText code;
    static const SourceTag source;
    return {&link, &image, &table, &strike, &bold, &italic, &underline, &formula, &display, &code, &source};
}

}  // namespace md

}  // namespace qd::widgets
