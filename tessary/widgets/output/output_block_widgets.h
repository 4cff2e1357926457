#pragma once

#include "tessary/core/output/output_envelope.h"

#include <QString>
#include <QWidget>

class QLineEdit;

namespace qd::tessary {

// The copy button of an output card: copies its text to the clipboard, no confirmation.
class OutputBlockCopyButton : public QWidget {
    Q_OBJECT

public:
    explicit OutputBlockCopyButton(QString text, QWidget* parent = nullptr);
    const QString& text() const { return text_; }
    void copy() const;

private:
    QString text_;
};

// One card of a structured answer's block. The cards share one frame (a full-width rounded box
// with a soft shadow) and, except the Markdown card, a header row: icon, title, copy button.
class OutputBlockCard : public QWidget {
    Q_OBJECT

public:
    const OutputBlock& block() const { return block_; }
    // The header title; empty for the Markdown card.
    const QString& title() const { return title_; }
    // What the copy button copies; none for the Markdown card.
    OutputBlockCopyButton* copyButton() const { return copyButton_; }

protected:
    OutputBlockCard(OutputBlock block, QWidget* parent);
    // Builds the frame: header (when `title` is given) and `body`.
    void build(const QString& icon, const QColor& iconColor, const std::optional<QString>& title,
               const QString& copyText, QWidget* body, const QColor& border = {}, qreal borderWidth = 0,
               bool leftBorderOnly = false);

private:
    OutputBlock block_;
    QString title_;
    OutputBlockCopyButton* copyButton_ = nullptr;
};

class TextOutputBlockWidget : public OutputBlockCard {
    Q_OBJECT
public:
    explicit TextOutputBlockWidget(OutputBlock block, QWidget* parent = nullptr);
};

class MarkdownOutputBlockWidget : public OutputBlockCard {
    Q_OBJECT
public:
    explicit MarkdownOutputBlockWidget(OutputBlock block, QWidget* parent = nullptr);
};

class TagOutputBlockWidget : public OutputBlockCard {
    Q_OBJECT
public:
    explicit TagOutputBlockWidget(OutputBlock block, QWidget* parent = nullptr);
    static QString copyText(const OutputBlock& block);
};

class TableOutputBlockWidget : public OutputBlockCard {
    Q_OBJECT
public:
    explicit TableOutputBlockWidget(OutputBlock block, QWidget* parent = nullptr);
    // Column names by tabs, then one tab-separated line per row; no line break at the end.
    static QString copyText(const OutputBlock& block);
    // A row's value under `column` as text, empty when missing or null.
    static QString cellText(const framework::Json& row, const QString& column);
};

class MermaidOutputBlockWidget : public OutputBlockCard {
    Q_OBJECT
public:
    explicit MermaidOutputBlockWidget(OutputBlock block, QWidget* parent = nullptr);
};

class FieldOutputBlockWidget : public OutputBlockCard {
    Q_OBJECT
public:
    explicit FieldOutputBlockWidget(OutputBlock block, QWidget* parent = nullptr);
    static QString valueText(const OutputBlock& block);
    QLineEdit* field() const { return field_; }

private:
    QLineEdit* field_;
};

class CitationOutputBlockWidget : public OutputBlockCard {
    Q_OBJECT
public:
    explicit CitationOutputBlockWidget(OutputBlock block, QWidget* parent = nullptr);
    // The content, then "\n\n来源：" and the references joined by ", " when there are any.
    static QString copyText(const OutputBlock& block);
};

class UnknownOutputBlockWidget : public OutputBlockCard {
    Q_OBJECT
public:
    explicit UnknownOutputBlockWidget(OutputBlock block, QWidget* parent = nullptr);
    // The kept JSON object (or the block's JSON form) indented by two spaces.
    static QString jsonText(const OutputBlock& block);
};

}  // namespace qd::tessary
