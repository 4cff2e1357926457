#pragma once

#include "widgets/markdown/gpt_markdown_config.h"
#include "widgets/markdown/md_regex.h"
#include "widgets/markdown/md_span.h"

#include <QHash>
#include <QRegularExpression>

#include <memory>

namespace qd::widgets {

// One Markdown construct: a regular expression and the span it makes of a matched text. The
// renderer builds no syntax tree: `generate` joins the expressions of a list into one alternation,
// splits the text into matches and gaps, and hands each match to the first component of the list
// whose own expression is found in it. Components recurse into `generate` for their inner text.
class MarkdownComponent {
public:
    virtual ~MarkdownComponent() = default;

    // The component's own expression (its own flags; case-sensitive, no Unicode properties).
    const QRegularExpression& exp() const { return exp_; }
    const QString& pattern() const { return pattern_; }
    // The same expression for spans made thousands of times (emphasis runs): no allocation per
    // match, groups 1 and 2 only.
    const MdRegex& scanExp() const { return *scanExp_; }
    // Whether "^" + pattern + "$" is found in `text` (the test that picks a match's component).
    // `validUtf16`: the caller knows the text is valid UTF-16 (a match in a checked text).
    bool claims(const QString& text, bool validUtf16 = false) const;
    // Whether the component may match somewhere in `text`: false when a piece of text every match
    // needs is missing, so the scan can leave the component out.
    bool mayMatchIn(QStringView text) const;
    // The last position at or after `from` where a match may start in `text` (-1: none), judged
    // by the pieces every match needs; components whose matches need a closing piece find the
    // last one, so the scan stops trying them past it. Never earlier than a real match start.
    qsizetype lastStart(const QString& text, qsizetype from) const;
    // `lastStart` for a text known to hold one of the required pieces after `from`.
    virtual qsizetype lastStartWithPieces(const QString& text, qsizetype from) const {
        Q_UNUSED(from);
        return text.size();
    }
    // Texts of which every match holds at least one.
    const QStringList& required() const { return required_; }
    // Whether every match starts at the start of a line (its whole expression follows a "^").
    bool startsLines() const { return startsLines_; }

    // For a match of this component that ends at `end` and read up to the end of `text`: whether
    // a longer text still gives the same match as long as none of the pieces the component's
    // matches need follow `end`.
    virtual bool keepsExtent(const QString& text, qsizetype end) const {
        Q_UNUSED(text);
        Q_UNUSED(end);
        return false;
    }

    virtual Span span(const MdContext& context, const QString& text,
                      const GptMarkdownConfig& config) const = 0;

    // The spans of `text`: with the block-level list when `blockLevel`, else the inline list.
    static QList<Span> generate(const MdContext& context, const QString& text,
                                const GptMarkdownConfig& config, bool blockLevel);

    // The two lists, in the order that decides which component wins a match. Built once.
    static const QList<const MarkdownComponent*>& globalComponents();
    static const QList<const MarkdownComponent*>& inlineComponents();

    // Where the scan of a growing text (a streamed answer) can pick up again. The spans made
    // before `gapStart` stay (`spans` of them), and the search for the next match may begin at
    // `search`: every attempt between the two fails whatever text is appended later. A point may
    // hold only while no component outside `mask` can match from `maskFrom` on (checked by the
    // pieces every match of a component needs).
    struct ResumePoint {
        qsizetype gapStart = 0;
        qsizetype search = 0;
        qsizetype spans = 0;
        qsizetype maskFrom = 0;
        quint32 mask = ~0U;
    };
    // The resume point of the block-level scan and two of the inline scan of the block gap that
    // starts at `block.gapStart` (positions relative to it): one without a condition and one
    // that goes further but holds only under its mask. Both hold only while that gap is at least
    // `gapLength` long again; `gapLength` < 0: no inline point.
    //
    // A code block still open at the end of the text (no closing fence yet) is the last span:
    // `openFence` is where its match starts (-1: none) and `openFenceEnd` the length of the text.
    // Its match starts at the block point and runs to the end, and while no backquote is added
    // it stays open and runs on to the new end (see generateStream).
    struct StreamPoint {
        ResumePoint block;
        ResumePoint gap;
        ResumePoint gapMasked;
        qsizetype gapLength = -1;
        // The inline pieces (bits of the inline list's) found in that gap from `gapMasked.maskFrom`
        // up to `gapPiecesTo` (-1: not known): a longer gap is only searched from there on.
        quint32 gapPieces = 0;
        qsizetype gapPiecesTo = -1;
        qsizetype openFence = -1;
        qsizetype openFenceEnd = -1;
    };
    // Block-level spans of `text`, which extends the text `from` was found for: `out` holds the
    // spans of that render and is cut back to what stays (`kept` of them) before the rest is
    // appended. `validUtf16`: the caller has checked the text. Returns the next resume point.
    // `extendedFence`: whether only the open code block was made again.
    static StreamPoint generateStream(const MdContext& context, const QString& text,
                                      const GptMarkdownConfig& config, const StreamPoint& from,
                                      bool validUtf16, QList<Span>& out, qsizetype& kept,
                                      bool* extendedFence = nullptr);

protected:
    MarkdownComponent(QString pattern, QRegularExpression::PatternOptions flags);
    void setRequired(QStringList required) { required_ = std::move(required); }
    void setStartsLines(bool startsLines) { startsLines_ = startsLines; }

private:
    QString pattern_;
    QRegularExpression exp_;
    std::shared_ptr<const MdRegex> anchored_;
    std::shared_ptr<const MdRegex> scanExp_;
    QStringList required_;
    bool startsLines_ = false;
};

// The spans of inner texts (table cells, list items, quote bodies, emphasis) that the last two
// renders of a growing text produced. A construct that grew since (a table gaining a row) is
// parsed again, but its unchanged parts come from here.
class GenerateMemo {
public:
    const QList<Span>* find(const QString& text, const MdTextStyle& style, bool blockLevel);
    void insert(const QString& text, const MdTextStyle& style, bool blockLevel, const QList<Span>& spans);
    // The cells of a table row, by a key that names the row's line, kind and column count.
    using TableRow = QList<std::optional<QList<Span>>>;
    const TableRow* findRow(const QString& key);
    void insertRow(const QString& key, const TableRow& row);
    // Starts a render: entries the last render did not use are dropped.
    void nextRender();

private:
    struct Entry {
        MdTextStyle style;
        bool blockLevel;
        QList<Span> spans;
    };
    // Entries made or used by this render and by the last one.
    QHash<QString, QList<Entry>> current_;
    QHash<QString, QList<Entry>> last_;
    QHash<QString, TableRow> rows_;
    QHash<QString, TableRow> lastRows_;
};

// A construct inside a line (and the blank-line and quote components, which share its shape).
class InlineMd : public MarkdownComponent {
protected:
    using MarkdownComponent::MarkdownComponent;
};

// A construct that occupies whole lines: "^\ *?" + pattern + "$", multi-line and dot-all. Its
// span is the built view, inset by the line's leading spaces, on the text baseline.
class BlockMd : public MarkdownComponent {
public:
    Span span(const MdContext& context, const QString& text, const GptMarkdownConfig& config) const override;
    virtual std::shared_ptr<MdBlock> build(const MdContext& context, const QString& text,
                                           const GptMarkdownConfig& config) const = 0;

protected:
    explicit BlockMd(const QString& expString);
    // For blocks whose expression is not anchored to lines.
    BlockMd(const QString& pattern, QRegularExpression::PatternOptions flags)
        : MarkdownComponent(pattern, flags) {}
};

// The formula view shared by inline and display formulas.
std::shared_ptr<MdBlock> formulaView(const MdContext& context, const QString& tex, const MdTextStyle& style,
                                     bool isInline);

}  // namespace qd::widgets
