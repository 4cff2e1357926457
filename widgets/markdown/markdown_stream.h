#pragma once

#include "widgets/markdown/gpt_markdown_config.h"
#include "widgets/markdown/md_span.h"

namespace qd::widgets {

// Renders a text that grows chunk by chunk (a streamed answer) without starting over each time.
// After every render it remembers the places where a longer text cannot change what came before:
// the end of a finished block-level construct that more text follows, when no display formula
// ("\[") left open before it could still close later. The next render keeps the spans before the
// last such place and scans on from there, so each chunk costs about its last block. The result
// equals a fresh render of the whole text.
class MarkdownStream {
public:
    // The spans of `text` (already normalised) with `config`.
    const QList<Span>& render(const MdContext& context, const QString& text, const GptMarkdownConfig& config);
    // Top-level spans the last render kept from the one before.
    qsizetype keptSpans() const { return kept_; }
    const QList<Span>& spans() const { return spans_; }
    void reset();

private:
    struct Cut {
        qsizetype offset;
        qsizetype spans;
    };

    QString text_;
    QList<Span> spans_;
    QList<Cut> cuts_;
    qsizetype kept_ = 0;
    std::shared_ptr<const GptMarkdownThemeData> theme_;
    std::optional<MdTextStyle> style_;
};

}  // namespace qd::widgets
