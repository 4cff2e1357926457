#pragma once

#include "tessary/core/citation/citation_parser.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;

namespace qd::widgets {
class CrvMarkdown;
struct Span;
struct MdTextStyle;
}  // namespace qd::widgets

namespace qd::tessary {

class CitationPreviewSheet;

// Markdown whose citation markers ("[^n]" defined in the text's source block) become small
// superscript badges; a click on a badge opens the citation's preview sheet. The source block
// itself is not shown. Ordinary links are drawn as links but open nothing: model text must not
// make the application open an address of its choosing.
class CitationAwareMarkdown : public QWidget {
    Q_OBJECT

public:
    explicit CitationAwareMarkdown(const QString& text, QWidget* parent = nullptr);
    ~CitationAwareMarkdown() override;

    // Parses and renders the text again (a streamed answer: the Markdown view re-renders its tail).
    void setText(const QString& text);
    const QString& text() const { return text_; }
    const CitationRegistry& registry() const { return *registry_; }
    widgets::CrvMarkdown* markdown() const { return markdown_; }

    // A click on a link whose target is "cite:<n>" with a known citation opens its sheet;
    // anything else does nothing. Returns the sheet, or null.
    CitationPreviewSheet* handleLinkTap(const QString& target);

    // The badge a "cite:" link is drawn as: the number in blue on a blue tint.
    static widgets::Span badgeSpan(const QString& label, const widgets::MdTextStyle& style);

private:
    void render();

    QString text_;
    std::shared_ptr<CitationRegistry> registry_;
    bool builderSet_ = false;
    widgets::CrvMarkdown* markdown_;
};

// The bottom sheet of one citation: handle, "数据来源 [n]", the file name with its line range, the
// source path (a click copies it whole) and the excerpt. It opens at 40% of the window's height
// and is dragged up to 85% by its handle.
class CitationPreviewSheet : public QWidget {
    Q_OBJECT

public:
    explicit CitationPreviewSheet(CitationRef citation, QWidget* parent = nullptr);

    // Opens the sheet over the window of `context`; a press outside or Escape closes it.
    static CitationPreviewSheet* show(QWidget* context, const CitationRef& citation);

    QString title() const;
    QString fileLine() const;
    // Copies the whole source path to the clipboard (what a click on the path line does).
    void copySourcePath() const;
    // The sheet's share of the available height (0.4 to 0.85).
    qreal extent() const { return extent_; }
    void setExtent(qreal extent);

    QWidget* handle() const { return handle_; }
    QWidget* pathLine() const { return pathLine_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    CitationRef citation_;
    qreal extent_ = 0.4;
    QWidget* handle_;
    QWidget* pathLine_;
    QLabel* titleLabel_;
    QLabel* fileLabel_;
    int dragStartY_ = 0;
    qreal dragStartExtent_ = 0.4;
};

}  // namespace qd::tessary
