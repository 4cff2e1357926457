#pragma once

#include "widgets/markdown/markdown_component.h"

namespace qd::widgets {

// The components themselves. They carry no state; each list holds one instance of each.

class CodeBlockMd : public BlockMd {
public:
    CodeBlockMd();
    std::shared_ptr<MdBlock> build(const MdContext&, const QString&, const GptMarkdownConfig&) const override;
};

class LatexMathMultiLine : public BlockMd {
public:
    LatexMathMultiLine();
    qsizetype lastStartWithPieces(const QString& text, qsizetype from) const override;
    std::shared_ptr<MdBlock> build(const MdContext&, const QString&, const GptMarkdownConfig&) const override;
};

class NewLines : public InlineMd {
public:
    NewLines();
    Span span(const MdContext&, const QString&, const GptMarkdownConfig&) const override;
};

class BlockQuote : public InlineMd {
public:
    BlockQuote();
    Span span(const MdContext&, const QString&, const GptMarkdownConfig&) const override;
};

class TableMd : public BlockMd {
public:
    TableMd();
    std::shared_ptr<MdBlock> build(const MdContext&, const QString&, const GptMarkdownConfig&) const override;
};

class HTag : public BlockMd {
public:
    HTag();
    std::shared_ptr<MdBlock> build(const MdContext&, const QString&, const GptMarkdownConfig&) const override;
};

class UnOrderedList : public BlockMd {
public:
    UnOrderedList();
    std::shared_ptr<MdBlock> build(const MdContext&, const QString&, const GptMarkdownConfig&) const override;
};

class OrderedList : public BlockMd {
public:
    OrderedList();
    std::shared_ptr<MdBlock> build(const MdContext&, const QString&, const GptMarkdownConfig&) const override;
};

class RadioButtonMd : public BlockMd {
public:
    RadioButtonMd();
    std::shared_ptr<MdBlock> build(const MdContext&, const QString&, const GptMarkdownConfig&) const override;
};

class CheckBoxMd : public BlockMd {
public:
    CheckBoxMd();
    std::shared_ptr<MdBlock> build(const MdContext&, const QString&, const GptMarkdownConfig&) const override;
};

class HrLine : public BlockMd {
public:
    HrLine();
    std::shared_ptr<MdBlock> build(const MdContext&, const QString&, const GptMarkdownConfig&) const override;
    // A line that holds text besides the rule keeps that text beside the rule.
    Span span(const MdContext&, const QString&, const GptMarkdownConfig&) const override;
};

class IndentMd : public BlockMd {
public:
    IndentMd();
    std::shared_ptr<MdBlock> build(const MdContext&, const QString&, const GptMarkdownConfig&) const override;
};

class ATagMd : public InlineMd {
public:
    ATagMd();
    qsizetype lastStartWithPieces(const QString& text, qsizetype from) const override;
    // The greedy pattern runs to the end of the text and backs off to the last link tail; the
    // tail's address ends before the first white space after it.
    bool keepsExtent(const QString& text, qsizetype end) const override;
    Span span(const MdContext&, const QString&, const GptMarkdownConfig&) const override;
};

class ImageMd : public InlineMd {
public:
    ImageMd();
    Span span(const MdContext&, const QString&, const GptMarkdownConfig&) const override;
};

// Bold, italic, strike-through and underline: one shape, a style change each.
class EmphasisMd : public InlineMd {
public:
    enum class Kind { Strike, Bold, Italic, Underline };
    explicit EmphasisMd(Kind kind);
    qsizetype lastStartWithPieces(const QString& text, qsizetype from) const override;
    Span span(const MdContext&, const QString&, const GptMarkdownConfig&) const override;

private:
    Kind kind_;
};

class LatexMath : public InlineMd {
public:
    LatexMath();
    qsizetype lastStartWithPieces(const QString& text, qsizetype from) const override;
    Span span(const MdContext&, const QString&, const GptMarkdownConfig&) const override;
};

class HighlightedText : public InlineMd {
public:
    HighlightedText();
    qsizetype lastStartWithPieces(const QString& text, qsizetype from) const override;
    Span span(const MdContext&, const QString&, const GptMarkdownConfig&) const override;
};

class SourceTag : public InlineMd {
public:
    SourceTag();
    qsizetype lastStartWithPieces(const QString& text, qsizetype from) const override;
    Span span(const MdContext&, const QString&, const GptMarkdownConfig&) const override;
};

namespace md {
// What "\s" matches in the patterns (no Unicode properties): ASCII white space only.
inline bool isPatternSpace(QChar c) {
    const char16_t u = c.unicode();
    return u == u' ' || (u >= u'\t' && u <= u'\r');
}
// The last position of `closer` at or after `from` that `valid` accepts, or -1. (Read here
// rather than through QStringView::lastIndexOf: the closers are a unit or two, the tails short.)
template <typename Valid>
qsizetype lastCloser(const QString& text, qsizetype from, QStringView closer, Valid valid) {
    const QChar* data = text.constData();
    const qsizetype n = closer.size();
    for (qsizetype q = text.size() - n; q >= std::max<qsizetype>(from, 0); --q) {
        if (data[q] == closer[0] && QStringView(data + q, n) == closer && valid(q)) {
            return q;
        }
    }
    return -1;
}
QList<const MarkdownComponent*> globalComponentList();
QList<const MarkdownComponent*> inlineComponentList();
}  // namespace md

}  // namespace qd::widgets
