#pragma once

#include "widgets/markdown/gpt_markdown_config.h"
#include "widgets/markdown/markdown_component.h"
#include "widgets/markdown/md_span.h"

namespace qd::widgets {

// Renders a text that grows chunk by chunk (a streamed answer) without starting over each time.
// Each render finds the last point a longer text cannot change what came before it: the first
// place where an attempt of some component read up to the end of the text (PCRE2 reports it as a
// partial match), at block level and inside the paragraph that is still growing. The next render
// keeps the spans before that point and scans on from there, so a chunk costs about its own
// length. The result equals a fresh render of the whole text; a text that does not extend the
// last one is rendered afresh. Inner texts of a construct that grew are looked up in the spans
// of the last render rather than parsed again. The stream keeps a copy of the text of its own,
// so a caller that appends each chunk to one text never has that text copied whole.
//
// A caller that has the chunks themselves appends them: the stream then need not read the whole
// text to find that it grew, so a chunk costs about its own length from end to end.
//
//   MarkdownStream stream;
//   for (const QString& chunk : chunks) {
//       view.show(stream.append(context, chunk, config));  // == GptMarkdown::render(all so far)
//   }
class MarkdownStream {
public:
    // The spans of `text` (already normalised) with `config`.
    const QList<Span>& render(const MdContext& context, const QString& text, const GptMarkdownConfig& config);
    // The spans of everything appended since the last reset (or render) with `chunk` added, as
    // they stand unnormalised: the spans a render of the normalised whole gives. Line ends are
    // normalised as they come; white space at the end waits for what follows it.
    const QList<Span>& append(const MdContext& context, QStringView chunk, const GptMarkdownConfig& config);
    // The normalised text the spans are of.
    const QString& text() const { return text_; }
    // Top-level spans the last render kept from the one before.
    qsizetype keptSpans() const { return kept_; }
    // Whether the last render only made the open code block at the end again.
    bool extendedOpenFence() const { return extendedFence_; }
    const QList<Span>& spans() const { return spans_; }
    void reset();
    // The next render keeps nothing of this one (its spans stay until then).
    void startOverNext();

private:
    // Renders `text_` once the part after `grownFrom` was added.
    const QList<Span>& renderGrown(const MdContext& context, qsizetype grownFrom,
                                   const GptMarkdownConfig& config);
    // Starts afresh when the theme or style differ from the last render's.
    void resetOnNewLook(const MdContext& context, const GptMarkdownConfig& config);

    QString text_;
    // Appended white space (and a carriage return) not yet followed by anything else.
    QString pending_;
    QList<Span> spans_;
    MarkdownComponent::StreamPoint point_;
    std::shared_ptr<GenerateMemo> memo_ = std::make_shared<GenerateMemo>();
    bool validUtf16_ = true;
    qsizetype kept_ = 0;
    bool extendedFence_ = false;
    std::shared_ptr<const GptMarkdownThemeData> theme_;
    std::optional<MdTextStyle> style_;
};

}  // namespace qd::widgets
