#include "widgets/markdown/crv_markdown.h"

#include "framework/ui/theme/theme.h"
#include "framework/ui/theme/theme_style_sheet.h"
#include "widgets/markdown/gpt_markdown.h"
#include "widgets/markdown/md_widget.h"

#include <QEvent>
#include <QVBoxLayout>

namespace qd::widgets {

CrvMarkdown::CrvMarkdown(QString text, std::optional<MdTextStyle> style, LinkTap onLinkTap,
                         LinkBuilder linkBuilder, QWidget* parent)
    : QWidget(parent),
      text_(std::move(text)),
      style_(std::move(style)),
      onLinkTap_(std::move(onLinkTap)),
      linkBuilder_(std::move(linkBuilder)),
      body_(new MdWidget(this)) {
    registerMarkdownFonts();
    setLayoutDirection(Qt::LeftToRight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(body_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    regenerate(true);
}

CrvMarkdown::~CrvMarkdown() = default;

void CrvMarkdown::setText(const QString& text) {
    text_ = text;
    regenerate(false);
}

void CrvMarkdown::appendText(QStringView chunk) {
    // White space the text ended in: a render of the whole text trimmed it, appending needs it.
    qsizetype trailing = text_.size();
    while (renderedWhole_ && trailing > 0 && text_.at(trailing - 1).isSpace()) {
        --trailing;
    }
    const QString held = text_.mid(trailing);
    text_.append(chunk);
    if (chunk.isEmpty()) {
        return;
    }
    if (takeTheme()) {
        regenerate(true);
        return;
    }
    normalizedKnown_ = false;
    normalized_.clear();
    renderedWhole_ = false;
    const MdContext context = MdContext::fromTheme(framework::currentTheme(), theme_);
    const GptMarkdownConfig config = GptMarkdown::config(context, style_, onLinkTap_, linkBuilder_);
    if (held.isEmpty()) {
        stream_.append(context, chunk, config);
    } else {
        stream_.append(context, held + chunk.toString(), config);
    }
    show(config, false);
}

void CrvMarkdown::setStyle(std::optional<MdTextStyle> style) {
    const bool same = style_.has_value() == style.has_value() && (!style_ || *style_ == *style);
    style_ = std::move(style);
    if (!same) {
        regenerate(true);
    }
}

void CrvMarkdown::setClock(framework::Clock& clock) {
    body_->setClock(clock);
    regenerate(true);
}

void CrvMarkdown::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        // A theme switch regenerates whether or not a style was given: the block views carry
        // theme colours of their own.
        const GptMarkdownThemeData fresh = GptMarkdownThemeData::fromTheme(framework::currentTheme());
        if (!theme_ || !(*theme_ == fresh)) {
            regenerate(true);
        }
    }
}

bool CrvMarkdown::takeTheme() {
    const GptMarkdownThemeData fresh = GptMarkdownThemeData::fromTheme(framework::currentTheme());
    if (theme_ && *theme_ == fresh) {
        return false;
    }
    theme_ = std::make_shared<const GptMarkdownThemeData>(fresh);
    return true;
}

void CrvMarkdown::regenerate(bool force) {
    const QString normalized = GptMarkdown::normalize(text_);
    if (!force && normalizedKnown_ && normalized == normalized_) {
        return;
    }
    normalized_ = normalized;
    normalizedKnown_ = true;
    renderedWhole_ = true;
    if (takeTheme()) {
        force = true;
    }
    if (force) {
        stream_.reset();
    }
    const MdContext context = MdContext::fromTheme(framework::currentTheme(), theme_);
    const GptMarkdownConfig config = GptMarkdown::config(context, style_, onLinkTap_, linkBuilder_);
    stream_.render(context, normalized_, config);
    show(config, force);
}

void CrvMarkdown::show(const GptMarkdownConfig& config, bool force) {
    const QList<Span>& spans = stream_.spans();
    ++generations_;
    const qsizetype kept = force ? 0 : std::min(stream_.keptSpans(), body_->topLevelCount());
    lastKept_ = kept;
    if (kept == 0) {
        body_->setSpans(spans, config.style);
    } else {
        body_->replaceFrom(kept, spans.mid(kept), config.style);
    }
}

}  // namespace qd::widgets
