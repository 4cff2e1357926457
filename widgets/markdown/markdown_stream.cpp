#include "widgets/markdown/markdown_stream.h"

#include <cstring>

namespace qd::widgets {

void MarkdownStream::reset() {
    text_.clear();
    pending_.clear();
    spans_.clear();
    point_ = {};
    memo_ = std::make_shared<GenerateMemo>();
    validUtf16_ = true;
    kept_ = 0;
    extendedFence_ = false;
    theme_.reset();
    style_.reset();
}

void MarkdownStream::startOverNext() {
    point_ = {};
    memo_ = std::make_shared<GenerateMemo>();
}

void MarkdownStream::resetOnNewLook(const MdContext& context, const GptMarkdownConfig& config) {
    if (theme_ != context.theme || !style_ || !style_->sameAs(config.style)) {
        // The text stays (an appending caller has no other copy); its spans are made afresh.
        QString text = std::move(text_);
        QString pending = std::move(pending_);
        reset();
        text_ = std::move(text);
        pending_ = std::move(pending);
        validUtf16_ = MdRegex::isValidUtf16(text_);
        theme_ = context.theme;
        style_ = config.style;
    }
}

const QList<Span>& MarkdownStream::render(const MdContext& context, const QString& text,
                                          const GptMarkdownConfig& config) {
    // Equality of the old text with the start of the new one (no order needed: a plain memory
    // comparison, the fastest there is, as this reads the whole text on every chunk).
    const bool extends =
        text.size() >= text_.size() &&
        std::memcmp(text.constData(), text_.constData(), size_t(text_.size()) * sizeof(QChar)) == 0;
    if (!extends) {
        reset();
    }
    resetOnNewLook(context, config);
    pending_.clear();
    const qsizetype grownFrom = text_.size();
    // A copy of our own that grows by the new part: holding the caller's text would make the
    // caller's next append copy all of it.
    text_.append(QStringView(text).mid(text_.size()));
    return renderGrown(context, grownFrom, config);
}

const QList<Span>& MarkdownStream::append(const MdContext& context, QStringView chunk,
                                          const GptMarkdownConfig& config) {
    resetOnNewLook(context, config);
    // The normalised whole is the text with "\r\n" and then "\r" made "\n", trimmed. White
    // space at the end is held back until something follows it (a "\r" among it may yet meet
    // its "\n"); at the start it is dropped. The chunk is read where it lies unless white space
    // waited before it, and only a chunk with a "\r" is copied to be normalised.
    QString raw;
    QStringView all = chunk;
    if (!pending_.isEmpty()) {
        raw = pending_;
        raw.append(chunk);
        all = raw;
    }
    qsizetype end = all.size();
    while (end > 0 && all.at(end - 1).isSpace()) {
        --end;
    }
    qsizetype begin = 0;
    if (text_.isEmpty()) {
        while (begin < end && all.at(begin).isSpace()) {
            ++begin;
        }
    }
    QString waiting = all.mid(end).toString();
    if (begin == end && !spans_.isEmpty()) {
        pending_ = std::move(waiting);
        return spans_;
    }
    const QStringView part = all.mid(begin, end - begin);
    const qsizetype grownFrom = text_.size();
    if (part.contains(u'\r')) {
        QString normalized = part.toString();
        normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        text_.append(normalized);
    } else {
        text_.append(part);
    }
    pending_ = std::move(waiting);
    return renderGrown(context, grownFrom, config);
}

const QList<Span>& MarkdownStream::renderGrown(const MdContext& context, qsizetype grownFrom,
                                               const GptMarkdownConfig& config) {
    // Only the new part needs checking, from the last unit of the old one (a surrogate pair may
    // have been split between chunks).
    const qsizetype checkFrom = std::max<qsizetype>(0, grownFrom - 1);
    if (!validUtf16_ || !MdRegex::isValidUtf16(QStringView(text_).mid(checkFrom))) {
        validUtf16_ = MdRegex::isValidUtf16(text_);
    }
    memo_->nextRender();
    MdContext withMemo = context;
    withMemo.memo = memo_;
    if (!validUtf16_) {
        // PCRE2 refuses such a text, so a fresh render matches nothing in it: the spans kept
        // from a valid start (a chunk that ends inside a surrogate pair) do not hold.
        point_ = {};
        spans_.clear();
    }
    point_ = MarkdownComponent::generateStream(withMemo, text_, config, point_, validUtf16_, spans_, kept_,
                                               &extendedFence_);
    if (!validUtf16_) {
        // Nothing matched in such a text, which says nothing about a longer one.
        point_ = {};
    }
    return spans_;
}

}  // namespace qd::widgets
