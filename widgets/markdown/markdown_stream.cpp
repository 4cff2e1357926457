#include "widgets/markdown/markdown_stream.h"

#include <cstring>

namespace qd::widgets {

void MarkdownStream::reset() {
    text_.clear();
    spans_.clear();
    point_ = {};
    memo_ = std::make_shared<GenerateMemo>();
    validUtf16_ = true;
    kept_ = 0;
    theme_.reset();
    style_.reset();
}

void MarkdownStream::startOverNext() {
    point_ = {};
    memo_ = std::make_shared<GenerateMemo>();
}

const QList<Span>& MarkdownStream::render(const MdContext& context, const QString& text,
                                          const GptMarkdownConfig& config) {
    // Equality of the old text with the start of the new one (no order needed: a plain memory
    // comparison, the fastest there is, as this reads the whole text on every chunk).
    const bool extends =
        text.size() >= text_.size() &&
        std::memcmp(text.constData(), text_.constData(), size_t(text_.size()) * sizeof(QChar)) == 0;
    if (theme_ != context.theme || !style_ || !(*style_ == config.style) || !extends) {
        reset();
        theme_ = context.theme;
        style_ = config.style;
    }
    // Only the new part needs checking, from the last unit of the old one (a surrogate pair may
    // have been split between chunks).
    const qsizetype checkFrom = std::max<qsizetype>(0, text_.size() - 1);
    if (!validUtf16_ || !QStringView(text).mid(checkFrom).isValidUtf16()) {
        validUtf16_ = QStringView(text).isValidUtf16();
    }
    // A copy of our own that grows by the new part: holding the caller's text would make the
    // caller's next append copy all of it.
    text_.append(QStringView(text).mid(text_.size()));
    memo_->nextRender();
    MdContext withMemo = context;
    withMemo.memo = memo_;
    if (!validUtf16_) {
        // PCRE2 refuses such a text, so a fresh render matches nothing in it: the spans kept
        // from a valid start (a chunk that ends inside a surrogate pair) do not hold.
        point_ = {};
        spans_.clear();
    }
    point_ = MarkdownComponent::generateStream(withMemo, text, config, point_, validUtf16_, spans_, kept_);
    if (!validUtf16_) {
        // Nothing matched in such a text, which says nothing about a longer one.
        point_ = {};
    }
    return spans_;
}

}  // namespace qd::widgets
