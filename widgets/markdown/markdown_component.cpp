#include "widgets/markdown/markdown_component.h"

#include "widgets/markdown/markdown_components.h"

#include <QHash>
#include <QStringList>

#include <array>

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

    quint32 all() const { return (1U << components.size()) - 1; }

    quint32 maskFor(QStringView text) const {
        quint32 mask = 0;
        for (qsizetype i = 0; i < components.size(); ++i) {
            if (components[i]->mayMatchIn(text)) {
                mask |= 1U << i;
            }
        }
        return mask;
    }

    const QRegularExpression& joinedFor(quint32 mask) const {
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
                 const QList<const MarkdownComponent*>& components, bool blockLevel, QList<Span>& out) {
    for (const MarkdownComponent* c : components) {
        // A component that cannot start a match at the beginning cannot claim; a match lies in
        // a text PCRE2 accepted, so it is valid UTF-16.
        if (c->lastStart(matched, 0) >= 0 && c->claims(matched, true)) {
            out.append(c->span(context, matched, config));
            return;
        }
    }
    if (blockLevel) {
        out.append(MarkdownComponent::generate(context, matched, config.copyWith(), false));
    } else {
        out.append(Span::run(matched, config.style));
    }
}

using ResumePoint = MarkdownComponent::ResumePoint;

// One scan of a text with a list. A streaming scan starts at a resume point and probes for the
// next one: until the first attempt that reads up to the end of the text, it matches in PCRE2's
// hard partial mode with every component, so that such an attempt shows as a partial match;
// matches before it are final whatever follows. From there on it matches normally.
struct Scan {
    const MdContext& context;
    const QString& text;
    const GptMarkdownConfig& config;
    const ComponentList& list;
    bool blockLevel;
    QRegularExpression::MatchOptions options;
    QList<Span>& out;

    // Streaming, block level: the inline point of the gap that starts at `from.gapStart`, and
    // where to put the inline point of the gap that starts at the new block point.
    const MarkdownComponent::StreamPoint* gapFrom = nullptr;
    MarkdownComponent::StreamPoint* gapTo = nullptr;
    qsizetype* kept = nullptr;

    // The gap [start, end). `stable`: the resume point, once found (the gap that starts there is
    // the one a longer text extends).
    void gap(qsizetype start, qsizetype end, const ResumePoint* stable, bool first) {
        if (!blockLevel) {
            if (end > start) {
                out.append(Span::run(text.mid(start, end - start), config.style));
            }
            return;
        }
        const bool streamed = gapTo != nullptr;
        if (!streamed) {
            // Straight into `out`: a long paragraph of constructs makes a long list.
            if (end > start) {
                const QString gapText = text.mid(start, end - start);
                Scan inner{context, gapText, config.copyWith(), inlineList(), false, options, out};
                inner.run(ResumePoint{0, 0, out.size()}, nullptr);
            }
            return;
        }
        // The gap the last render stopped in: its inline spans stay up to an inline point while
        // the gap is at least as long as the text that point was found in.
        const QString gapText = text.mid(start, std::max<qsizetype>(0, end - start));
        ResumePoint inlineFrom;
        if (first) {
            const ResumePoint* point = nullptr;
            if (gapFrom->gapLength >= 0 && gapText.size() >= gapFrom->gapLength) {
                const ResumePoint& masked = gapFrom->gapMasked;
                const quint32 now = inlineList().maskFor(QStringView(gapText).mid(masked.maskFrom));
                point = (now & ~masked.mask) == 0 ? &masked : &gapFrom->gap;
            }
            if (point != nullptr) {
                inlineFrom = *point;
                out.resize(point->spans);
            } else {
                inlineFrom.spans = gapFrom->block.spans;
                out.resize(inlineFrom.spans);
            }
            *kept = std::min(*kept, inlineFrom.spans);
        } else {
            inlineFrom.spans = out.size();
        }
        const bool probe = stable != nullptr && start == stable->gapStart;
        if (gapText.isEmpty() && !probe) {
            return;
        }
        Scan inner{context, gapText, config.copyWith(), inlineList(), false, options, out};
        ResumePoint inlineTo;
        ResumePoint inlineMasked;
        inner.run(inlineFrom, probe ? &inlineTo : nullptr, probe ? &inlineMasked : nullptr);
        if (probe) {
            // The point without a condition cannot move on from one that has one.
            gapTo->gap = (inlineTo.mask & inlineList().all()) == inlineList().all() ? inlineTo : gapFrom->gap;
            gapTo->gapMasked = inlineMasked;
            gapTo->gapLength = gapText.size();
        }
    }

    // After the first attempt that read to the end (at `search`): when the match there is one
    // whose component keeps its extent while none of its pieces follow it, and none do, takes it
    // and sets up probing on without that component, under that condition.
    bool takeSettledMatch(qsizetype& pos, qsizetype& search, quint32 mask, bool& first, qsizetype& maskFrom,
                          quint32& probeMask) {
        const QRegularExpressionMatch m =
            list.joinedFor(mask).match(text, search, QRegularExpression::NormalMatch, options);
        // The partial match may start before the match only through a look-behind: the attempt
        // at `search` itself must fail without reading to the end.
        if (!m.hasMatch() || m.capturedStart(0) - search > 1) {
            return false;
        }
        if (m.capturedStart(0) > search) {
            const QRegularExpressionMatch at =
                list.joinedFor(probeMask).match(text, search, QRegularExpression::PartialPreferFirstMatch,
                                                options | QRegularExpression::AnchorAtOffsetMatchOption);
            if (at.hasMatch() || at.hasPartialMatch()) {
                return false;
            }
        }
        const QString matched = m.captured(0);
        qsizetype index = 0;
        while (index < list.components.size() && !(list.components[index]->lastStart(matched, 0) >= 0 &&
                                                   list.components[index]->claims(matched, true))) {
            ++index;
        }
        // The claiming component must be the alternative that made the match.
        if (index != 0 || index >= list.components.size()) {
            return false;
        }
        const MarkdownComponent* c = list.components[index];
        const qsizetype end = m.capturedEnd(0);
        if (!c->keepsExtent(text, end) || c->mayMatchIn(QStringView(text).mid(end))) {
            return false;
        }
        gap(pos, m.capturedStart(0), nullptr, first);
        first = false;
        spanOfMatch(context, matched, config, list.components, blockLevel, out);
        pos = end;
        search = end;
        if (probeMask == list.all()) {
            maskFrom = end;
        }
        probeMask &= ~(1U << index);
        return true;
    }

    // Scans from `from` (spans before its gap start already in `out`). With `stable`, probes for
    // the point a longer text can resume from; with `masked` too, probes on past it with only the
    // components that can match in the rest of the text, for a point that holds while no other
    // component can.
    void run(const ResumePoint& from, ResumePoint* stable, ResumePoint* masked = nullptr) {
        enum class Phase { Probe, ProbeMasked, Match };
        qsizetype pos = from.gapStart;
        qsizetype search = from.search;
        Phase phase = stable != nullptr ? Phase::Probe : Phase::Match;
        // A point found under a condition passes it on to the points found from it.
        quint32 probeMask = from.mask & list.all();
        qsizetype maskFrom = from.maskFrom;
        bool first = true;
        // Spans before the current gap (`out` may already hold kept spans of the gap itself).
        qsizetype beforeGap = from.spans;
        // Matches lie after `search`: only that part decides which components can match, and a
        // component drops out once the scan has passed the last place a match of it can start
        // (hostile runs of openers without a closer would otherwise be tried from every opener).
        // Probing may reach the end, so the limits are found when first needed.
        std::array<qsizetype, 32> limits{};
        bool haveLimits = false;
        const qsizetype limitsFrom = search;
        const auto mask = [&] {
            if (!haveLimits) {
                haveLimits = true;
                for (qsizetype i = 0; i < list.components.size(); ++i) {
                    limits[size_t(i)] = list.components[i]->lastStart(text, limitsFrom);
                }
            }
            quint32 m = 0;
            for (qsizetype i = 0; i < list.components.size(); ++i) {
                if (limits[size_t(i)] >= search) {
                    m |= 1U << i;
                }
            }
            return m;
        };
        while (search <= text.size()) {
            QRegularExpressionMatch m;
            if (phase != Phase::Match) {
                m = list.joinedFor(probeMask).match(text, search, QRegularExpression::PartialPreferFirstMatch,
                                                    options);
                if (m.hasPartialMatch()) {
                    // The reported start may include what a look-behind read before the attempt.
                    search = std::max(search, m.capturedStart(0));
                    if (phase == Phase::Probe) {
                        *stable = ResumePoint{pos, search, beforeGap, maskFrom, probeMask};
                        if (masked != nullptr) {
                            *masked = *stable;
                            if (takeSettledMatch(pos, search, mask(), first, maskFrom, probeMask)) {
                                beforeGap = out.size();
                                phase = Phase::ProbeMasked;
                                continue;
                            }
                        }
                    } else {
                        *masked = ResumePoint{pos, search, beforeGap, maskFrom, probeMask};
                    }
                    phase = Phase::Match;
                    continue;
                }
            } else {
                // Past PCRE2's match limits there is no match: the rest stays plain text.
                m = list.joinedFor(mask()).match(text, search, QRegularExpression::NormalMatch, options);
            }
            if (!m.hasMatch()) {
                break;
            }
            const qsizetype start = m.capturedStart(0);
            const qsizetype end = m.capturedEnd(0);
            if (end == start) {
                search = start + 1;
                continue;
            }
            gap(pos, start, phase == Phase::Match ? stable : nullptr, first);
            first = false;
            spanOfMatch(context, m.captured(0), config, list.components, blockLevel, out);
            beforeGap = out.size();
            pos = end;
            search = end;
        }
        // No attempt read to the end: everything up to the last match is final.
        if (phase == Phase::Probe) {
            *stable = ResumePoint{pos, text.size(), beforeGap, maskFrom, probeMask};
            if (masked != nullptr) {
                *masked = *stable;
            }
        } else if (phase == Phase::ProbeMasked) {
            *masked = ResumePoint{pos, text.size(), beforeGap, maskFrom, probeMask};
        }
        gap(pos, text.size(), stable, first);
    }
};

QRegularExpression::MatchOptions checkedOptions(bool validUtf16) {
    // PCRE2 checks a subject on every call unless told it is valid; a text that is not valid is
    // left to that check (its matching then fails and the text stays plain).
    return validUtf16 ? QRegularExpression::DontCheckSubjectStringMatchOption
                      : QRegularExpression::NoMatchOption;
}

}  // namespace

MarkdownComponent::MarkdownComponent(QString pattern, QRegularExpression::PatternOptions flags)
    : pattern_(std::move(pattern)),
      exp_(compile(pattern_, flags)),
      anchored_(compile(QLatin1Char('^') + pattern_ + QLatin1Char('$'), flags)) {}

bool MarkdownComponent::claims(const QString& text, bool validUtf16) const {
    return anchored_
        .match(text, 0, QRegularExpression::NormalMatch,
               validUtf16 ? QRegularExpression::DontCheckSubjectStringMatchOption
                          : QRegularExpression::NoMatchOption)
        .hasMatch();
}

QList<Span> MarkdownComponent::generate(const MdContext& context, const QString& text,
                                        const GptMarkdownConfig& config, bool blockLevel) {
    if (context.memo) {
        if (const QList<Span>* known = context.memo->find(text, config.style, blockLevel)) {
            return *known;
        }
    }
    QList<Span> out;
    Scan scan{context,    text,
              config,     blockLevel ? globalList() : inlineList(),
              blockLevel, checkedOptions(QStringView(text).isValidUtf16()),
              out};
    scan.run(ResumePoint{}, nullptr);
    if (context.memo) {
        context.memo->insert(text, config.style, blockLevel, out);
    }
    return out;
}

const QList<Span>* GenerateMemo::find(const QString& text, const MdTextStyle& style, bool blockLevel) {
    const auto it = entries_.find(text);
    if (it == entries_.end()) {
        return nullptr;
    }
    for (Entry& e : *it) {
        if (e.blockLevel == blockLevel && e.style == style) {
            e.render = render_;
            return &e.spans;
        }
    }
    return nullptr;
}

void GenerateMemo::insert(const QString& text, const MdTextStyle& style, bool blockLevel,
                          const QList<Span>& spans) {
    entries_[text].append(Entry{style, blockLevel, spans, render_});
}

void GenerateMemo::nextRender() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        it->removeIf([this](const Entry& e) { return e.render != render_; });
        it = it->isEmpty() ? entries_.erase(it) : std::next(it);
    }
    ++render_;
}

MarkdownComponent::StreamPoint MarkdownComponent::generateStream(const MdContext& context,
                                                                 const QString& text,
                                                                 const GptMarkdownConfig& config,
                                                                 const StreamPoint& from, bool validUtf16,
                                                                 QList<Span>& out, qsizetype& kept) {
    kept = from.gapLength >= 0 ? std::max(from.gap.spans, from.gapMasked.spans) : from.block.spans;
    out.resize(std::min(kept, out.size()));
    StreamPoint to;
    Scan scan{context, text, config, globalList(), true, checkedOptions(validUtf16), out};
    scan.gapFrom = &from;
    scan.gapTo = &to;
    scan.kept = &kept;
    scan.run(from.block, &to.block);
    return to;
}

qsizetype MarkdownComponent::lastStart(const QString& text, qsizetype from) const {
    return mayMatchIn(QStringView(text).mid(from)) ? text.size() : -1;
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
