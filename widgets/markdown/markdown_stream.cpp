#include "widgets/markdown/markdown_stream.h"

#include "widgets/markdown/markdown_component.h"
#include "widgets/markdown/markdown_components.h"

namespace qd::widgets {

namespace {

bool growsWithMoreLines(const MarkdownComponent* c) {
    // Quotes and tables take every following line of their kind.
    return dynamic_cast<const BlockQuote*>(c) != nullptr || dynamic_cast<const TableMd*>(c) != nullptr;
}

bool opensDisplayFormula(const QString& text, qsizetype from, qsizetype to) {
    const qsizetype at = text.indexOf(QStringLiteral("\\["), from);
    return at >= 0 && at < to;
}

}  // namespace

void MarkdownStream::reset() {
    text_.clear();
    spans_.clear();
    cuts_.clear();
    kept_ = 0;
    theme_.reset();
    style_.reset();
}

const QList<Span>& MarkdownStream::render(const MdContext& context, const QString& text,
                                          const GptMarkdownConfig& config) {
    if (theme_ != context.theme || !style_ || !(*style_ == config.style)) {
        reset();
        theme_ = context.theme;
        style_ = config.style;
    }
    // Resume from the last cut that the new text still shares.
    Cut resume{0, 0};
    while (!cuts_.isEmpty()) {
        const Cut& last = cuts_.last();
        if (last.offset <= text.size() &&
            QStringView(text).left(last.offset) == QStringView(text_).left(last.offset)) {
            resume = last;
            break;
        }
        cuts_.removeLast();
    }
    spans_.resize(resume.spans);
    kept_ = resume.spans;
    text_ = text;

    bool open = false;  // a "\[" before here could still be closed by later text
    qsizetype segmentStart = resume.offset;
    MarkdownComponent::generateBlocks(
        context, text, resume.offset, config, spans_, [&](qsizetype end, const MarkdownComponent* component) {
            if (component == nullptr || dynamic_cast<const LatexMathMultiLine*>(component) == nullptr) {
                // A gap was tried at every position; a match only at its start.
                if (component == nullptr ? opensDisplayFormula(text, segmentStart, end)
                                         : QStringView(text)
                                               .mid(segmentStart, end - segmentStart)
                                               .trimmed()
                                               .startsWith(QStringLiteral("\\["))) {
                    open = true;
                }
            }
            if (!open && component != nullptr && end < text.size() && !growsWithMoreLines(component)) {
                cuts_.append(Cut{end, spans_.size()});
            }
            segmentStart = end;
        });
    return spans_;
}

}  // namespace qd::widgets
