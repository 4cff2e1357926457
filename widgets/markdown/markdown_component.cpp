#include "widgets/markdown/markdown_component.h"

#include "widgets/markdown/markdown_components.h"

#include <QHash>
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

// A list and its joined expressions. Components that cannot match in a text (a piece every match
// needs is missing) are left out of the alternation for it: the matches are the same, and hostile
// input such as thousands of "[" without a "](" does not make the link pattern rescan the rest of
// the text from every bracket. One expression per subset, compiled at its first use.
struct ComponentList {
    QList<const MarkdownComponent*> components;
    mutable QHash<quint32, QRegularExpression> joined;

    const QRegularExpression& joinedFor(QStringView text) const {
        quint32 mask = 0;
        for (qsizetype i = 0; i < components.size(); ++i) {
            if (components[i]->mayMatchIn(text)) {
                mask |= 1U << i;
            }
        }
        auto it = joined.find(mask);
        if (it == joined.end()) {
            QStringList patterns;
            for (qsizetype i = 0; i < components.size(); ++i) {
                if (mask & (1U << i)) {
                    patterns << components[i]->pattern();
                }
            }
            // No alternative at all: an expression that never matches.
            it = joined.insert(
                mask, compile(patterns.isEmpty() ? QStringLiteral("(?!)") : patterns.join(QLatin1Char('|')),
                              kJoinedFlags));
        }
        return *it;
    }
};

ComponentList makeList(QList<const MarkdownComponent*> components) {
    return ComponentList{std::move(components), {}};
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
    // Matches lie after `from`: only that part decides which components can match.
    QRegularExpressionMatchIterator it = list.joinedFor(QStringView(text).mid(from)).globalMatch(text, from);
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

bool MarkdownComponent::mayMatchIn(QStringView text) const {
    if (required_.isEmpty()) {
        return true;
    }
    for (const QString& piece : required_) {
        if (text.contains(piece)) {
            return true;
        }
    }
    return false;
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
