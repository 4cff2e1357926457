#include "widgets/markdown/markdown_component.h"

#include "widgets/markdown/markdown_components.h"

#include <QStringList>

namespace qd::widgets {

namespace {

constexpr auto kJoinedFlags =
    QRegularExpression::MultilineOption | QRegularExpression::DotMatchesEverythingOption;

QRegularExpression compile(const QString& pattern, QRegularExpression::PatternOptions flags) {
    QRegularExpression re(pattern, flags);
    re.optimize();
    Q_ASSERT_X(re.isValid(), "MarkdownComponent", qPrintable(re.errorString() + QLatin1Char(' ') + pattern));
    return re;
}

struct ComponentList {
    QList<const MarkdownComponent*> components;
    QRegularExpression joined;
};

ComponentList makeList(QList<const MarkdownComponent*> components) {
    QStringList patterns;
    for (const MarkdownComponent* c : components) {
        patterns << c->pattern();
    }
    return ComponentList{std::move(components), compile(patterns.join(QLatin1Char('|')), kJoinedFlags)};
}

const ComponentList& globalList() {
    static const ComponentList list = makeList(md::globalComponentList());
    return list;
}

const ComponentList& inlineList() {
    static const ComponentList list = makeList(md::inlineComponentList());
    return list;
}

// The span of one match: the first component in list order whose own expression is found in it.
// A match no component claims (it only matched across a line break under the joined flags)
// stays visible as text rather than vanishing.
void spanOfMatch(const MdContext& context, const QString& matched, const GptMarkdownConfig& config,
                 const QList<const MarkdownComponent*>& components, bool blockLevel, QList<Span>& out,
                 const MarkdownComponent** claimedBy) {
    for (const MarkdownComponent* c : components) {
        if (c->claims(matched)) {
            out.append(c->span(context, matched, config));
            if (claimedBy != nullptr) {
                *claimedBy = c;
            }
            return;
        }
    }
    if (blockLevel) {
        out.append(MarkdownComponent::generate(context, matched, config.copyWith(), false));
    } else {
        out.append(Span::run(matched, config.style));
    }
}

void addGap(const MdContext& context, const QString& gap, const GptMarkdownConfig& config, bool blockLevel,
            QList<Span>& out) {
    if (gap.isEmpty()) {
        return;
    }
    if (blockLevel) {
        out.append(MarkdownComponent::generate(context, gap, config.copyWith(), false));
    } else {
        out.append(Span::run(gap, config.style));
    }
}

void scan(const MdContext& context, const QString& text, qsizetype from, const GptMarkdownConfig& config,
          const ComponentList& list, bool blockLevel, QList<Span>& out,
          const MarkdownComponent::SegmentSink* segment) {
    qsizetype pos = from;
    // Past PCRE2's match limits the iterator simply ends: the rest stays plain text.
    QRegularExpressionMatchIterator it = list.joined.globalMatch(text, from);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const qsizetype start = m.capturedStart(0);
        const qsizetype end = m.capturedEnd(0);
        if (end == start) {
            continue;
        }
        addGap(context, text.mid(pos, start - pos), config, blockLevel, out);
        if (segment != nullptr && start > pos) {
            (*segment)(start, nullptr);
        }
        const MarkdownComponent* claimedBy = nullptr;
        spanOfMatch(context, m.captured(0), config, list.components, blockLevel, out, &claimedBy);
        pos = end;
        if (segment != nullptr) {
            (*segment)(end, claimedBy);
        }
    }
    addGap(context, text.mid(pos), config, blockLevel, out);
    if (segment != nullptr && pos < text.size()) {
        (*segment)(text.size(), nullptr);
    }
}

}  // namespace

MarkdownComponent::MarkdownComponent(QString pattern, QRegularExpression::PatternOptions flags)
    : pattern_(std::move(pattern)),
      exp_(compile(pattern_, flags)),
      anchored_(compile(QLatin1Char('^') + pattern_ + QLatin1Char('$'), flags)) {}

bool MarkdownComponent::claims(const QString& text) const {
    return anchored_.match(text).hasMatch();
}

QList<Span> MarkdownComponent::generate(const MdContext& context, const QString& text,
                                        const GptMarkdownConfig& config, bool blockLevel) {
    QList<Span> out;
    scan(context, text, 0, config, blockLevel ? globalList() : inlineList(), blockLevel, out, nullptr);
    return out;
}

void MarkdownComponent::generateBlocks(const MdContext& context, const QString& text, qsizetype from,
                                       const GptMarkdownConfig& config, QList<Span>& out,
                                       const SegmentSink& segment) {
    scan(context, text, from, config, globalList(), true, out, &segment);
}

const QList<const MarkdownComponent*>& MarkdownComponent::globalComponents() {
    return globalList().components;
}

const QList<const MarkdownComponent*>& MarkdownComponent::inlineComponents() {
    return inlineList().components;
}

BlockMd::BlockMd(const QString& expString)
    : MarkdownComponent(QStringLiteral("^\\ *?") + expString + QLatin1Char('$'), kJoinedFlags) {}

Span BlockMd::span(const MdContext& context, const QString& text, const GptMarkdownConfig& config) const {
    static const QRegularExpression spaces = compile(QStringLiteral("^(?<spaces>\\ \\ +).*"), {});
    const QRegularExpressionMatch m = spaces.match(text);
    const qsizetype n = m.hasMatch() ? m.capturedLength(QStringLiteral("spaces")) : 0;
    std::shared_ptr<MdBlock> child = build(context, text, config);
    if (!child) {
        return Span::run(QString(), config.style);
    }
    if (n > 0) {
        child->inset = int(std::min<qsizetype>(n, 4) * 4);
    }
    return Span::embed(std::move(child), SpanAlign::Baseline);
}

std::shared_ptr<MdBlock> formulaView(const MdContext& context, const QString& tex, const MdTextStyle& style,
                                     bool isInline) {
    auto b = std::make_shared<MdBlock>(MdBlock(MdBlock::Kind::Formula));
    b->text = tex;
    b->flag = isInline;
    b->style.color = style.color.isValid() ? style.color : context.onSurface;
    b->style.fontSize = style.fontSize ? *style.fontSize : context.bodyMediumSize;
    b->style.fontWeight = style.fontWeight ? *style.fontWeight : 400;
    b->style.fontFamily = QString::fromLatin1(kFormulaFontFamily);
    return b;
}

}  // namespace qd::widgets
