#pragma once

#include "widgets/markdown/gpt_markdown_config.h"
#include "widgets/markdown/markdown_stream.h"
#include "widgets/markdown/md_span.h"

#include <QWidget>

#include <optional>

namespace qd::framework {
class Clock;
}

namespace qd::widgets {

class MdWidget;

// The one Markdown view of the application: chat messages, streamed answers, result cards,
// previews and reports. Left-to-right text in the Markdown theme; "mermaid" fences are drawn as
// diagrams, every other fence as a code view.
//
//   auto* view = new CrvMarkdown(answer);                       // theme body style
//   auto* view = new CrvMarkdown(text, style, onLinkTap, linkBuilder);
//   view->setText(longer);                                      // streaming: re-renders the tail
//   view->appendText(chunk);                                    // the same, given the chunk alone
//
// `style` replaces the theme's body style whole. `onLinkTap(url, title)` runs on a link click (no
// action: links do nothing); `linkBuilder` returns what a link shows instead of the standard link
// (for instance a citation badge); a click on it still calls `onLinkTap`.
class CrvMarkdown : public QWidget {
    Q_OBJECT

public:
    explicit CrvMarkdown(QString text, std::optional<MdTextStyle> style = {}, LinkTap onLinkTap = {},
                         LinkBuilder linkBuilder = {}, QWidget* parent = nullptr);
    ~CrvMarkdown() override;

    const QString& text() const { return text_; }
    // Regenerates only when the normalised text differs.
    void setText(const QString& text);
    // The text with `chunk` added, rendered without reading the text before it again (a streamed
    // answer's next piece): the same view as setText(text() + chunk).
    void appendText(QStringView chunk);
    void setStyle(std::optional<MdTextStyle> style);
    // A new callback alone does not regenerate: spans keep the callbacks they were built with.
    // The next regeneration builds every span afresh, none from the last render.
    void setOnLinkTap(LinkTap onLinkTap) {
        onLinkTap_ = std::move(onLinkTap);
        stream_.startOverNext();
    }
    void setLinkBuilder(LinkBuilder linkBuilder) {
        linkBuilder_ = std::move(linkBuilder);
        stream_.startOverNext();
    }
    // The clock of the code views' "Copied!" time (tests give a fake one).
    void setClock(framework::Clock& clock);

    const QList<Span>& spans() const { return stream_.spans(); }
    MdWidget* body() const { return body_; }
    // How many times the spans were generated (a plain rebuild does not).
    int generations() const { return generations_; }
    // Top-level spans the last regeneration kept in the document.
    qsizetype lastKept() const { return lastKept_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void regenerate(bool force);
    // Takes the current theme's Markdown theme; returns whether it differs from the last one.
    bool takeTheme();
    // Shows the stream's spans; `force`: the whole document anew.
    void show(const GptMarkdownConfig& config, bool force);

    QString text_;
    QString normalized_;
    // `normalized_` is that of `text_`; after appended chunks only the stream holds it.
    bool normalizedKnown_ = true;
    // The stream was given the text whole (it then lacks the white space `text_` ends in).
    bool renderedWhole_ = true;
    std::optional<MdTextStyle> style_;
    LinkTap onLinkTap_;
    LinkBuilder linkBuilder_;
    std::shared_ptr<const GptMarkdownThemeData> theme_;
    MarkdownStream stream_;
    MdWidget* body_;
    int generations_ = 0;
    qsizetype lastKept_ = 0;
};

}  // namespace qd::widgets
