#pragma once

#include "widgets/markdown/gpt_markdown_config.h"
#include "widgets/markdown/md_span.h"

#include <QRegularExpression>

#include <functional>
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
    // Whether "^" + pattern + "$" is found in `text` (the test that picks a match's component).
    bool claims(const QString& text) const;
    // Whether the component may match somewhere in `text`: false when a piece of text every match
    // needs is missing, so the scan can leave the component out.
    bool mayMatchIn(QStringView text) const;

    virtual Span span(const MdContext& context, const QString& text,
                      const GptMarkdownConfig& config) const = 0;

    // The spans of `text`: with the block-level list when `blockLevel`, else the inline list.
    static QList<Span> generate(const MdContext& context, const QString& text,
                                const GptMarkdownConfig& config, bool blockLevel);

    // The two lists, in the order that decides which component wins a match. Built once.
    static const QList<const MarkdownComponent*>& globalComponents();
    static const QList<const MarkdownComponent*>& inlineComponents();

    // Block-level spans of `text` from `from` on, calling `segment` after each block-level match
    // with the match's end and the component that produced it (null for gaps). Streaming uses the
    // ends to know where a longer text can resume.
    using SegmentSink = std::function<void(qsizetype end, const MarkdownComponent* component)>;
    static void generateBlocks(const MdContext& context, const QString& text, qsizetype from,
                               const GptMarkdownConfig& config, QList<Span>& out, const SegmentSink& segment);

protected:
    MarkdownComponent(QString pattern, QRegularExpression::PatternOptions flags);
    // Texts of which every match holds at least one.
    void setRequired(QStringList required) { required_ = std::move(required); }

private:
    QString pattern_;
    QRegularExpression exp_;
    QRegularExpression anchored_;
    QStringList required_;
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
