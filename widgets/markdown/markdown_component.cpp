#include "widgets/markdown/markdown_component.h"

#include "widgets/markdown/markdown_components.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <array>
#include <bit>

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

std::shared_ptr<const MdRegex> compileForScan(const QString& pattern,
                                              QRegularExpression::PatternOptions flags) {
    auto re = std::make_shared<const MdRegex>(pattern, flags);
    Q_ASSERT_X(re->isValid(), "MarkdownComponent", qPrintable(pattern));
    return re;
}

// A list and its joined expressions. Components that cannot match in a text (a piece every match
// needs is missing) are left out of the alternation for it: the matches are the same, and hostile
// input such as thousands of "[" without a "](" does not make the link pattern rescan the rest of
// the text from every bracket. One expression per subset, compiled at its first use. Which pieces
// a text holds is found in one pass over it for all components at once.
struct ComponentList {
    QList<const MarkdownComponent*> components;
    // The distinct required pieces, and per component the bits of its own.
    QList<QString> pieces;
    QList<quint32> piecesOf;
    // Bits of the pieces that start with each ASCII character; other first characters are few.
    std::array<quint32, 128> asciiStarts{};
    qsizetype longestPiece = 0;
    // The components whose matches start only at line starts.
    quint32 lineStartOnly = 0;
    QList<std::pair<char16_t, quint32>> otherStarts;
    mutable QHash<quint32, std::shared_ptr<const MdRegex>> joined;
    mutable std::array<std::pair<quint32, const MdRegex*>, 8> recent{};
    mutable size_t nextRecent = 0;

    explicit ComponentList(QList<const MarkdownComponent*> list) : components(std::move(list)) {
        for (const MarkdownComponent* c : components) {
            quint32 own = 0;
            for (const QString& piece : c->required()) {
                qsizetype index = pieces.indexOf(piece);
                if (index < 0) {
                    index = pieces.size();
                    pieces.append(piece);
                    longestPiece = std::max(longestPiece, piece.size());
                    const char16_t first = piece.front().unicode();
                    if (first < 128) {
                        asciiStarts[first] |= 1U << index;
                    } else {
                        const auto it = std::find_if(otherStarts.begin(), otherStarts.end(),
                                                     [first](const auto& s) { return s.first == first; });
                        if (it == otherStarts.end()) {
                            otherStarts.append({first, 1U << index});
                        } else {
                            it->second |= 1U << index;
                        }
                    }
                }
                own |= 1U << index;
            }
            // A component that names no piece may match anywhere.
            piecesOf.append(c->required().isEmpty() ? ~0U : own);
            if (c->startsLines()) {
                lineStartOnly |= 1U << (piecesOf.size() - 1);
            }
        }
        Q_ASSERT(components.size() <= 32 && pieces.size() <= 32);
    }

    quint32 all() const { return (1U << components.size()) - 1; }

    // The bits of the pieces `text` holds.
    quint32 piecesIn(QStringView text) const {
        const quint32 every = pieces.size() == 32 ? ~0U : (1U << pieces.size()) - 1;
        quint32 found = 0;
        const char16_t* data = reinterpret_cast<const char16_t*>(text.utf16());
        const qsizetype n = text.size();
        for (qsizetype i = 0; i < n && found != every; ++i) {
            const char16_t c = data[i];
            quint32 candidates = 0;
            if (c < 128) {
                candidates = asciiStarts[c];
            } else {
                for (const auto& [first, bits] : otherStarts) {
                    if (first == c) {
                        candidates = bits;
                    }
                }
            }
            candidates &= ~found;
            while (candidates != 0) {
                const int bit = std::countr_zero(candidates);
                candidates &= candidates - 1;
                const QString& piece = pieces[bit];
                const qsizetype length = piece.size();
                if (i + length > n) {
                    continue;
                }
                qsizetype k = 1;
                while (k < length && data[i + k] == piece[k].unicode()) {
                    ++k;
                }
                if (k == length) {
                    found |= 1U << bit;
                }
            }
        }
        return found;
    }

    // The components that may match in a text holding the pieces `present`.
    quint32 maskOfPieces(quint32 present) const {
        quint32 mask = 0;
        for (qsizetype i = 0; i < components.size(); ++i) {
            if (piecesOf[i] & present) {
                mask |= 1U << i;
            }
        }
        return mask;
    }

    quint32 maskFor(QStringView text) const { return maskOfPieces(piecesIn(text)); }

    const MdRegex& joinedFor(quint32 mask) const {
        // Scans ask for a few masks over and over.
        for (const auto& [known, re] : recent) {
            if (known == mask && re != nullptr) {
                return *re;
            }
        }
        const MdRegex& re = compiledFor(mask);
        recent[nextRecent] = {mask, &re};
        nextRecent = (nextRecent + 1) % recent.size();
        return re;
    }

    const MdRegex& compiledFor(quint32 mask) const {
        auto it = joined.find(mask);
        if (it == joined.end()) {
            QStringList patterns;
            for (qsizetype i = 0; i < components.size(); ++i) {
                if (mask & (1U << i)) {
                    patterns << components[i]->pattern();
                }
            }
            // No alternative at all: an expression that never matches.
            it = joined.insert(mask, compileForScan(patterns.isEmpty() ? QStringLiteral("(?!)")
                                                                       : patterns.join(QLatin1Char('|')),
                                                    kJoinedFlags));
        }
        return **it;
    }
};

const ComponentList& globalList() {
    static const ComponentList list(md::globalComponentList());
    return list;
}

const ComponentList& inlineList() {
    static const ComponentList list(md::inlineComponentList());
    return list;
}

// The index of the component that claims `matched`: the first in list order whose own
// expression is found in it (-1: none).
qsizetype claimant(const ComponentList& list, const QString& matched) {
    const quint32 present = list.piecesIn(matched);
    for (qsizetype i = 0; i < list.components.size(); ++i) {
        // A component that cannot start a match at the beginning cannot claim; a match lies in
        // a text PCRE2 accepted, so it is valid UTF-16.
        const MarkdownComponent* c = list.components[i];
        if ((list.piecesOf[i] & present) != 0 && c->lastStartWithPieces(matched, 0) >= 0 &&
            c->claims(matched, true)) {
            return i;
        }
    }
    return -1;
}

// The span of one match, made by its claimant. A match no component claims (it only matched
// across a line break under the joined flags) stays visible as text rather than vanishing.
// `index`: the claimant (-1: none). Returns it.
qsizetype spanOfMatch(const MdContext& context, const QString& matched, const GptMarkdownConfig& config,
                      const ComponentList& list, bool blockLevel, QList<Span>& out, qsizetype index) {
    if (index >= 0) {
        out.append(list.components[index]->span(context, matched, config));
    } else if (blockLevel) {
        out.append(MarkdownComponent::generate(context, matched, config, false));
    } else {
        out.append(Span::run(matched, config.style));
    }
    return index;
}

// The same, finding the claimant.
qsizetype spanOfMatch(const MdContext& context, const QString& matched, const GptMarkdownConfig& config,
                      const ComponentList& list, bool blockLevel, QList<Span>& out) {
    return spanOfMatch(context, matched, config, list, blockLevel, out, claimant(list, matched));
}

using ResumePoint = MarkdownComponent::ResumePoint;

// Whether `pattern` has a "|" outside every group and character class.
bool hasTopLevelAlternative(const QString& pattern) {
    int depth = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == u'\\') {
            ++i;
        } else if (c == u'[') {
            // To the class's end; a "]" first in it is one of its characters.
            ++i;
            if (i < pattern.size() && pattern.at(i) == u'^') {
                ++i;
            }
            if (i < pattern.size() && pattern.at(i) == u']') {
                ++i;
            }
            while (i < pattern.size() && pattern.at(i) != u']') {
                i += pattern.at(i) == u'\\' ? 2 : 1;
            }
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (c == u'|' && depth == 0) {
            return true;
        }
    }
    return false;
}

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
    // PCRE2 checks a subject on every call unless told it is valid; a text that is not valid is
    // left to that check (its matching then fails and the text stays plain).
    bool validUtf16;
    QList<Span>& out;

    // Streaming, block level: the inline point of the gap that starts at `from.gapStart`, and
    // where to put the inline point of the gap that starts at the new block point.
    const MarkdownComponent::StreamPoint* gapFrom = nullptr;
    MarkdownComponent::StreamPoint* gapTo = nullptr;
    qsizetype* kept = nullptr;
    // Where in `out` the last gap's run of an inline scan is (-1: none yet).
    qsizetype lastGap = -1;
    // Whether the parts of `text` that spans keep are copied even when one is all of it: the
    // streamed scans, whose texts are the stream's own (which would then be copied whole by the
    // next chunk) or a view into it (which it may outlive).
    bool copySlices = false;

    QString slice(qsizetype start, qsizetype length) const {
        return copySlices ? QStringView(text).mid(start, length).toString() : text.mid(start, length);
    }

    // The gap [start, end). `stable`: the resume point, once found (the gap that starts there is
    // the one a longer text extends).
    void gap(qsizetype start, qsizetype end, const ResumePoint* stable, bool first) {
        if (!blockLevel) {
            if (end > start) {
                // Text between equal matches is often equal too (hostile runs): its run is copied.
                const QStringView gapText = QStringView(text).mid(start, end - start);
                if (lastGap >= 0 && lastGap < out.size() && out.at(lastGap).text == gapText) {
                    Span copy = out.at(lastGap);
                    out.append(std::move(copy));
                } else {
                    // (a gap that is the whole text shares it rather than copying it)
                    out.append(Span::run(slice(start, end - start), config.style));
                }
                lastGap = out.size() - 1;
            }
            return;
        }
        const bool streamed = gapTo != nullptr;
        if (!streamed) {
            // Straight into `out`: a long paragraph of constructs makes a long list.
            if (end > start) {
                const QString gapText = text.mid(start, end - start);
                Scan inner{context, gapText, config, inlineList(), false, validUtf16, out};
                inner.run(ResumePoint{0, 0, out.size()}, nullptr);
            }
            return;
        }
        // The gap the last render stopped in: its inline spans stay up to an inline point while
        // the gap is at least as long as the text that point was found in.
        // The gap read in place in the text: the paragraph that grows is not copied on every
        // chunk. Its scan copies what its spans keep.
        const QString gapText =
            QString::fromRawData(text.constData() + start, std::max<qsizetype>(0, end - start));
        ResumePoint inlineFrom;
        // The pieces of this gap from `piecesFrom` on (-1: not looked for).
        qsizetype piecesFrom = -1;
        quint32 present = 0;
        if (first) {
            const ResumePoint* point = nullptr;
            if (gapFrom->gapLength >= 0 && gapText.size() >= gapFrom->gapLength) {
                const ResumePoint& masked = gapFrom->gapMasked;
                // The gap is the one the last render probed, grown at its end: the pieces it
                // found there stand, and only the end (from where a piece may have been cut
                // short) is searched.
                const ComponentList& inl = inlineList();
                qsizetype searchFrom = masked.maskFrom;
                if (gapFrom->gapPiecesTo >= 0 && gapFrom->gapPiecesTo <= gapText.size()) {
                    present = gapFrom->gapPieces;
                    searchFrom = std::max(searchFrom, gapFrom->gapPiecesTo - (inl.longestPiece - 1));
                }
                present |= inl.piecesIn(QStringView(gapText).mid(searchFrom));
                piecesFrom = masked.maskFrom;
                const quint32 now = inl.maskOfPieces(present);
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
        Scan inner{context, gapText, config, inlineList(), false, validUtf16, out};
        inner.copySlices = true;
        ResumePoint inlineTo;
        ResumePoint inlineMasked;
        inner.run(inlineFrom, probe ? &inlineTo : nullptr, probe ? &inlineMasked : nullptr);
        if (probe) {
            // The point without a condition cannot move on from one that has one.
            gapTo->gap = (inlineTo.mask & inlineList().all()) == inlineList().all() ? inlineTo : gapFrom->gap;
            gapTo->gapMasked = inlineMasked;
            gapTo->gapLength = gapText.size();
            // The next render starts at this gap again: what was found in it stays known.
            const bool known = first && piecesFrom >= 0 && piecesFrom == inlineMasked.maskFrom;
            gapTo->gapPieces = known ? present : 0;
            gapTo->gapPiecesTo = known ? gapText.size() : -1;
        }
    }

    // The last match of a scan and where in `out` the one span it made is (-1: none). A scan
    // only adds to `out` once it matched, so the place holds.
    struct Repeat {
        QString matched;
        qsizetype span = -1;
        qsizetype claimant = -1;
    };
    // The last match of the scan: its extent, claimant and the one span it made (-1: none).
    qsizetype lastStart = -1;
    qsizetype lastEnd = -1;
    qsizetype lastClaimant = -1;
    qsizetype lastSpan = -1;

    // The span of a match. A match with the text of the one before it takes a copy of that one's
    // span (spans share their parts): runs of one construct, such as thousands of "**a " in a
    // row, build one span rather than one each.
    void repeatOrSpanOfMatch(qsizetype start, qsizetype end, Repeat& repeat) {
        lastStart = start;
        lastEnd = end;
        if (repeat.span >= 0 && QStringView(text).mid(start, end - start) == repeat.matched) {
            Span copy = out.at(repeat.span);
            out.append(std::move(copy));
            lastClaimant = repeat.claimant;
            lastSpan = out.size() - 1;
            return;
        }
        const qsizetype before = out.size();
        repeat.matched = slice(start, end - start);
        repeat.claimant = spanOfMatch(context, repeat.matched, config, list, blockLevel, out);
        repeat.span = out.size() == before + 1 ? before : -1;
        lastClaimant = repeat.claimant;
        lastSpan = repeat.span;
    }

    // After the first attempt that read to the end (at `search`): when the match there is one
    // whose component keeps its extent while none of its pieces follow it, and none do, takes it
    // and sets up probing on without that component, under that condition.
    bool takeSettledMatch(qsizetype& pos, qsizetype& search, quint32 mask, bool& first, qsizetype& maskFrom,
                          quint32& probeMask) {
        // No component can match from `search` on, or the first one, the only one that settles
        // (below), lacks its pieces there and cannot claim a match.
        if (mask == 0 || !list.components.first()->mayMatchIn(QStringView(text).mid(search))) {
            return false;
        }
        const MdRegex::Match m =
            list.joinedFor(mask).match(text, search, MdRegex::Mode::Normal, false, validUtf16);
        // The partial match may start before the match only through a look-behind: the attempt
        // at `search` itself must fail without reading to the end.
        if (!m.hasMatch() || m.start - search > 1) {
            return false;
        }
        if (m.start > search) {
            const MdRegex::Match at =
                list.joinedFor(probeMask).match(text, search, MdRegex::Mode::PartialHard, true, validUtf16);
            if (at.hasMatch() || at.hasPartialMatch()) {
                return false;
            }
        }
        const QString matched = slice(m.start, m.end - m.start);
        const qsizetype index = claimant(list, matched);
        // The claiming component must be the alternative that made the match.
        if (index != 0) {
            return false;
        }
        const MarkdownComponent* c = list.components[index];
        const qsizetype end = m.end;
        if (!c->keepsExtent(text, end) || c->mayMatchIn(QStringView(text).mid(end))) {
            return false;
        }
        gap(pos, m.start, nullptr, first);
        first = false;
        lastClaimant = spanOfMatch(context, matched, config, list, blockLevel, out, index);
        lastStart = m.start;
        lastEnd = end;
        lastSpan = out.size() - 1;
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
        Repeat repeat;
        // Spans before the current gap (`out` may already hold kept spans of the gap itself).
        qsizetype beforeGap = from.spans;
        // Matches lie after `search`: only that part decides which components can match, and a
        // component drops out once the scan has passed the last place a match of it can start
        // (hostile runs of openers without a closer would otherwise be tried from every opener).
        // Probing may reach the end, so the limits are found when first needed.
        // Set for every component when first needed (left unset until then: clearing it on every
        // scan showed in the streamed chunks' profile).
        std::array<qsizetype, 32> limits;
        bool haveLimits = false;
        // Components whose matches start only at line starts cannot match (nor read to the end)
        // from `search` on once no line starts there: the last line of a growing paragraph is
        // matched without them. `lastBreak`: the last line end at or after the one before `search`.
        const qsizetype breaksFrom = std::max<qsizetype>(0, search - 1);
        qsizetype lastBreak = -1;
        if (list.lineStartOnly != 0) {
            for (qsizetype i = text.size() - 1; i >= breaksFrom; --i) {
                if (text.at(i) == u'\n') {
                    lastBreak = i - breaksFrom;
                    break;
                }
            }
        }
        const auto onLine = [&](quint32 m) {
            const bool lineStartAhead = search == 0 || (lastBreak >= 0 && breaksFrom + lastBreak >= search - 1);
            return lineStartAhead ? m : m & ~list.lineStartOnly;
        };
        const qsizetype limitsFrom = search;
        const auto mask = [&] {
            if (!haveLimits) {
                haveLimits = true;
                const quint32 present = list.piecesIn(QStringView(text).mid(limitsFrom));
                for (qsizetype i = 0; i < list.components.size(); ++i) {
                    limits[size_t(i)] = (list.piecesOf[i] & present) != 0
                                            ? list.components[i]->lastStartWithPieces(text, limitsFrom)
                                            : -1;
                }
            }
            quint32 m = 0;
            for (qsizetype i = 0; i < list.components.size(); ++i) {
                // (without a branch: which components drop out varies from call to call)
                m |= quint32(limits[size_t(i)] >= search) << i;
            }
            return m;
        };
        while (search <= text.size()) {
            MdRegex::Match m;
            if (phase != Phase::Match) {
                m = list.joinedFor(onLine(probeMask))
                        .match(text, search, MdRegex::Mode::PartialHard, false, validUtf16);
                if (m.hasPartialMatch()) {
                    // The reported start may include what a look-behind read before the attempt.
                    search = std::max(search, m.start);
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
                const quint32 current = onLine(mask());
                if (current == 0) {
                    break;
                }
                m = list.joinedFor(current).match(text, search, MdRegex::Mode::Normal, false, validUtf16);
            }
            if (!m.hasMatch()) {
                break;
            }
            const qsizetype start = m.start;
            const qsizetype end = m.end;
            if (end == start) {
                search = start + 1;
                continue;
            }
            gap(pos, start, phase == Phase::Match ? stable : nullptr, first);
            first = false;
            repeatOrSpanOfMatch(start, end, repeat);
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

}  // namespace

MarkdownComponent::MarkdownComponent(QString pattern, QRegularExpression::PatternOptions flags)
    : pattern_(std::move(pattern)),
      exp_(compile(pattern_, flags)),
      anchored_(compileForScan(QLatin1Char('^') + pattern_ + QLatin1Char('$'), flags)),
      scanExp_(compileForScan(pattern_, flags)) {}

bool MarkdownComponent::claims(const QString& text, bool validUtf16) const {
    return anchored_->match(text, 0, MdRegex::Mode::Normal, false, validUtf16).hasMatch();
}

QList<Span> MarkdownComponent::generate(const MdContext& context, const QString& text,
                                        const GptMarkdownConfig& config, bool blockLevel) {
    // A block-level text in which no block can match (most item bodies) is one gap: it is
    // scanned as inline text.
    const bool blockScan = blockLevel && globalList().maskFor(text) != 0;
    // A text without a piece any component needs is one run (a common case for the inner texts
    // of emphasis, cells and items).
    if (!blockScan && inlineList().piecesIn(text) == 0) {
        QList<Span> plain;
        if (!text.isEmpty()) {
            plain.append(Span::run(text, config.style));
        }
        return plain;
    }
    // Inline texts only: block-level ones (item and quote bodies) are those of the construct
    // that grows, which differ from chunk to chunk; cells, headings and emphasis stay the same.
    const bool memo = context.memo && !blockLevel;
    if (memo) {
        if (const QList<Span>* known = context.memo->find(text, config.style, blockLevel)) {
            return *known;
        }
    }
    QList<Span> out;
    Scan scan{context,   text,
              config,    blockScan ? globalList() : inlineList(),
              blockScan, MdRegex::isValidUtf16(text),
              out};
    scan.run(ResumePoint{}, nullptr);
    if (memo) {
        context.memo->insert(text, config.style, blockLevel, out);
    }
    return out;
}

const QList<Span>* GenerateMemo::find(const QString& text, const MdTextStyle& style, bool blockLevel) {
    const auto matches = [&](const Entry& e) { return e.blockLevel == blockLevel && e.style.sameAs(style); };
    if (const auto it = current_.constFind(text); it != current_.cend()) {
        for (const Entry& e : *it) {
            if (matches(e)) {
                return &e.spans;
            }
        }
    }
    // Used by the last render: it moves on to this one's entries.
    const auto it = last_.constFind(text);
    if (it == last_.cend()) {
        return nullptr;
    }
    for (const Entry& e : *it) {
        if (matches(e)) {
            QList<Entry>& now = current_[text];
            now.append(e);
            return &now.last().spans;
        }
    }
    return nullptr;
}

void GenerateMemo::insert(const QString& text, const MdTextStyle& style, bool blockLevel,
                          const QList<Span>& spans) {
    current_[text].append(Entry{style, blockLevel, spans});
}

const GenerateMemo::TableRow* GenerateMemo::findRow(const QString& key) {
    if (const auto it = rows_.constFind(key); it != rows_.cend()) {
        return &*it;
    }
    const auto it = lastRows_.constFind(key);
    return it == lastRows_.cend() ? nullptr : &*rows_.insert(key, *it);
}

void GenerateMemo::insertRow(const QString& key, const TableRow& row) {
    rows_.insert(key, row);
}

void GenerateMemo::nextRender() {
    last_ = std::move(current_);
    current_ = {};
    lastRows_ = std::move(rows_);
    rows_ = {};
}

MarkdownComponent::StreamPoint MarkdownComponent::generateStream(
    const MdContext& context, const QString& text, const GptMarkdownConfig& config, const StreamPoint& from,
    bool validUtf16, QList<Span>& out, qsizetype& kept, bool* extendedFence) {
    const ComponentList& list = globalList();
    // The code block the last text ended in, open: the fence is the first block component, so
    // the match at its start is the fence's whenever the fence matches there, and every attempt
    // before it failed without reading to the end. Its first alternative (closed) found no
    // closing fence followed by a line end in the last text, which did not end in a backquote;
    // an added part without one adds no closing fence, so the second (open) alternative matches
    // again, up to the new end, and the fence claims it (its anchored pattern is the same).
    if (validUtf16 && from.openFence >= 0 && text.size() > from.openFenceEnd && !out.isEmpty() &&
        !QStringView(text).mid(from.openFenceEnd).contains(QLatin1Char('`'))) {
        out.last() = list.components.first()->span(context, QStringView(text).mid(from.openFence).toString(), config);
        kept = out.size() - 1;
        StreamPoint to = from;
        to.openFenceEnd = text.size();
        if (extendedFence != nullptr) {
            *extendedFence = true;
        }
        return to;
    }
    if (extendedFence != nullptr) {
        *extendedFence = false;
    }
    kept = from.gapLength >= 0 ? std::max(from.gap.spans, from.gapMasked.spans) : from.block.spans;
    out.resize(std::min(kept, out.size()));
    StreamPoint to;
    Scan scan{context, text, config, list, true, validUtf16, out};
    scan.copySlices = true;
    scan.gapFrom = &from;
    scan.gapTo = &to;
    scan.kept = &kept;
    scan.run(from.block, &to.block);
    if (validUtf16 && scan.lastClaimant == 0 && dynamic_cast<const CodeBlockMd*>(list.components.first()) &&
        scan.lastStart == to.block.search && scan.lastEnd == text.size() && scan.lastSpan >= 0 &&
        scan.lastSpan == out.size() - 1 && !text.endsWith(QLatin1Char('`'))) {
        to.openFence = scan.lastStart;
        to.openFenceEnd = text.size();
    }
    return to;
}

qsizetype MarkdownComponent::lastStart(const QString& text, qsizetype from) const {
    return mayMatchIn(QStringView(text).mid(from)) ? lastStartWithPieces(text, from) : -1;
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
    : MarkdownComponent(QStringLiteral("^\\ *?") + expString + QLatin1Char('$'), kJoinedFlags) {
    // An alternative at the top of `expString` (a rule's) escapes the "^".
    setStartsLines(!hasTopLevelAlternative(expString));
}

Span BlockMd::span(const MdContext& context, const QString& text, const GptMarkdownConfig& config) const {
    // Two or more leading spaces inset the view.
    qsizetype n = 0;
    while (n < text.size() && text[n] == QLatin1Char(' ')) {
        ++n;
    }
    if (n < 2) {
        n = 0;
    }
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
    auto b = std::make_shared<MdBlock>(MdBlock::Kind::Formula);
    b->text = tex;
    b->flag = isInline;
    b->style.color = style.color.isValid() ? style.color : context.onSurface;
    b->style.fontSize = style.fontSize ? *style.fontSize : context.bodyMediumSize;
    b->style.fontWeight = style.fontWeight ? *style.fontWeight : 400;
    b->style.fontFamily = QString::fromLatin1(kFormulaFontFamily);
    return b;
}

}  // namespace qd::widgets
