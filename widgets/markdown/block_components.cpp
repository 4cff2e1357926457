#include "widgets/markdown/markdown_components.h"

namespace qd::widgets {

namespace {

constexpr auto kLineFlags =
    QRegularExpression::MultilineOption | QRegularExpression::DotMatchesEverythingOption;

std::shared_ptr<MdBlock> block(MdBlock::Kind kind) {
    return std::make_shared<MdBlock>(kind);
}

// Group n of the first match of `c` in `text` (a null text without one).
QString group(const MarkdownComponent& c, const QString& text, int n) {
    return c.scanExp().match(text, 0).captured(text, n);
}

std::shared_ptr<MdBlock> ruleBlock(const GptMarkdownThemeData& theme) {
    auto b = block(MdBlock::Kind::Rule);
    b->color = theme.ruleColor;
    b->thickness = theme.ruleThickness;
    b->padding = theme.rulePadding;
    return b;
}

}  // namespace

CodeBlockMd::CodeBlockMd() : BlockMd(QStringLiteral(R"(```(.*?)\n((.*?)(:?\n\s*?```)|(.*)(:?\n```)?)$)")) {
    setRequired({QStringLiteral("```")});
}

std::shared_ptr<MdBlock> CodeBlockMd::build(const MdContext& context, const QString& text,
                                            const GptMarkdownConfig& config) const {
    const MdRegex::Match m = scanExp().match(text, 0);
    const QString language = m.captured(text, 1);
    QString code = m.captured(text, 2);
    code.remove(QStringLiteral("```"));
    const bool closed = text.endsWith(QStringLiteral("```"));
    if (!config.codeBlockBuilder) {
        return nullptr;
    }
    std::shared_ptr<const MdBlock> view = config.codeBlockBuilder(context, language, code, closed);
    return view ? std::make_shared<MdBlock>(*view) : nullptr;
}

LatexMathMultiLine::LatexMathMultiLine() : BlockMd(QStringLiteral(R"(\ *\\\[((?:.)*?)\\\])"), kLineFlags) {
    setRequired({QStringLiteral("\\[")});
}

qsizetype LatexMathMultiLine::lastStartWithPieces(const QString& text, qsizetype from) const {
    // Spaces before the "\\[" start the match; the "\\[" comes before the last "\\]".
    const qsizetype q = md::lastCloser(text, from, u"\\]", [](qsizetype) { return true; });
    return q < 0 ? -1 : q - 2;
}

std::shared_ptr<MdBlock> LatexMathMultiLine::build(const MdContext& context, const QString& text,
                                                   const GptMarkdownConfig& config) const {
    const QString tex = group(*this, text.trimmed(), 1);
    return formulaView(context, tex, config.style, false);
}

NewLines::NewLines() : InlineMd(QStringLiteral("\\n\\n+"), {}) {
    setRequired({QStringLiteral("\n\n")});
}

Span NewLines::span(const MdContext&, const QString&, const GptMarkdownConfig& config) const {
    MdTextStyle style;
    style.color = config.style.color;
    style.fontSize = config.style.fontSize.value_or(14);
    style.height = 1.15;
    return Span::run(QStringLiteral("\n\n"), style);
}

HTag::HTag() : BlockMd(QStringLiteral(R"((?<hash>#{1,6})\ (?<data>[^\n]+?)$)")) {
    setRequired({QStringLiteral("# ")});
}

std::shared_ptr<MdBlock> HTag::build(const MdContext& context, const QString& text,
                                     const GptMarkdownConfig& config) const {
    const QString trimmed = text.trimmed();
    const MdRegex::Match m = scanExp().match(trimmed, 0);
    // Groups 1 and 2: "hash" and "data".
    const int level = m.hasMatch() ? int(m.groups[1].second - m.groups[1].first) : 0;
    auto b = block(MdBlock::Kind::Heading);
    b->level = std::clamp(level, 1, 6);
    const GptMarkdownConfig heading = config.copyWith(context.theme->headingStyle(b->level));
    b->style = heading.style;
    b->body = MarkdownComponent::generate(context, m.captured(trimmed, 2), heading, false);
    if (b->level == 1) {
        b->color = context.theme->ruleColor;
        b->thickness = context.theme->ruleThickness;
        b->padding = context.theme->rulePadding;
    }
    return b;
}

UnOrderedList::UnOrderedList() : BlockMd(QStringLiteral(R"((?:\-|\*)\ ([^\n]+)$)")) {
    setRequired({QStringLiteral("- "), QStringLiteral("* ")});
}

std::shared_ptr<MdBlock> UnOrderedList::build(const MdContext& context, const QString& text,
                                              const GptMarkdownConfig& config) const {
    const QString item = group(*this, text, 1).trimmed();
    auto b = block(MdBlock::Kind::Bullet);
    b->color = context.theme->bulletColor;
    b->body = MarkdownComponent::generate(context, item, config, true);
    return b;
}

OrderedList::OrderedList() : BlockMd(QStringLiteral(R"(([0-9]+)\.\ ([^\n]+)$)")) {
    setRequired({QStringLiteral(". ")});
}

std::shared_ptr<MdBlock> OrderedList::build(const MdContext& context, const QString& text,
                                            const GptMarkdownConfig& config) const {
    const MdRegex::Match m = scanExp().match(text, 0);
    auto b = block(MdBlock::Kind::Numbered);
    // The number as written: no renumbering.
    b->label = m.captured(text, 1).trimmed() + QLatin1Char('.');
    b->style = context.theme->listNumberStyle;
    b->body = MarkdownComponent::generate(context, m.captured(text, 2).trimmed(), config, true);
    return b;
}

// "\x" in these patterns means the letter x (PCRE2 would read a hex escape).
RadioButtonMd::RadioButtonMd() : BlockMd(QStringLiteral(R"(\(((?:x|\ ))\)\ (\S[^\n]*)$)")) {
    setRequired({QStringLiteral(") ")});
}

std::shared_ptr<MdBlock> RadioButtonMd::build(const MdContext& context, const QString& text,
                                              const GptMarkdownConfig& config) const {
    const QString trimmed = text.trimmed();
    const MdRegex::Match m = scanExp().match(trimmed, 0);
    auto b = block(MdBlock::Kind::Radio);
    b->flag = m.captured(trimmed, 1) == QLatin1String("x");
    b->body = MarkdownComponent::generate(context, m.captured(trimmed, 2), config, false);
    return b;
}

CheckBoxMd::CheckBoxMd() : BlockMd(QStringLiteral(R"(\[((?:x|\ ))\]\ (\S[^\n]*?)$)")) {
    setRequired({QStringLiteral("] ")});
}

std::shared_ptr<MdBlock> CheckBoxMd::build(const MdContext& context, const QString& text,
                                           const GptMarkdownConfig& config) const {
    const QString trimmed = text.trimmed();
    const MdRegex::Match m = scanExp().match(trimmed, 0);
    auto b = block(MdBlock::Kind::CheckBox);
    b->flag = m.captured(trimmed, 1) == QLatin1String("x");
    b->body = MarkdownComponent::generate(context, m.captured(trimmed, 2), config, false);
    return b;
}

HrLine::HrLine() : BlockMd(QStringLiteral(R"(⸻|((--)[-]+)$)")) {
    setRequired({QStringLiteral("⸻"), QStringLiteral("---")});
}

std::shared_ptr<MdBlock> HrLine::build(const MdContext& context, const QString&,
                                       const GptMarkdownConfig&) const {
    return ruleBlock(*context.theme);
}

Span HrLine::span(const MdContext& context, const QString& text, const GptMarkdownConfig& config) const {
    const MdRegex::Match m = scanExp().match(text, 0);
    const QString before = m.hasMatch() ? text.left(m.start) : QString();
    const QString after = m.hasMatch() ? text.mid(m.end) : QString();
    if (before.trimmed().isEmpty() && after.trimmed().isEmpty()) {
        return BlockMd::span(context, text, config);
    }
    // An indented line ending in hyphens: the indent's text stays, as it does on a line without
    // indent, and the rule follows it.
    QList<Span> parts;
    static const IndentMd indent;
    if (!before.trimmed().isEmpty()) {
        if (indent.claims(before)) {
            parts.append(indent.span(context, before, config));
        } else {
            parts.append(MarkdownComponent::generate(context, before, config, false));
        }
    }
    parts.append(Span::embed(ruleBlock(*context.theme), SpanAlign::Baseline));
    if (!after.isEmpty()) {
        parts.append(MarkdownComponent::generate(context, after, config, false));
    }
    return Span::group(parts);
}

IndentMd::IndentMd() : BlockMd(QStringLiteral(R"(^(\ \ +)([^\n]+)$)")) {
    setRequired({QStringLiteral("  ")});
}

std::shared_ptr<MdBlock> IndentMd::build(const MdContext& context, const QString& text,
                                         const GptMarkdownConfig& config) const {
    const QString content = group(*this, text, 2).trimmed();
    auto b = block(MdBlock::Kind::Indent);
    b->body = MarkdownComponent::generate(context, content, config, false);
    return b;
}

}  // namespace qd::widgets
