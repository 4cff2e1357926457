#pragma once

#include "widgets/markdown/md_text_style.h"

#include <QColor>
#include <QList>
#include <QMarginsF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace qd::widgets {

struct MdBlock;

// How an embedded view sits in its line.
enum class SpanAlign { Baseline, Middle, Bottom };

// One element of a rendered paragraph: a styled text run (text and/or children that inherit its
// style) or an embedded view.
struct Span {
    std::optional<QString> text;
    std::optional<MdTextStyle> style;
    QList<Span> children;
    std::shared_ptr<const MdBlock> view;
    SpanAlign align = SpanAlign::Bottom;

    static Span run(QString text, std::optional<MdTextStyle> style = {}) {
        Span s;
        s.text = std::move(text);
        s.style = std::move(style);
        return s;
    }
    static Span group(QList<Span> children, std::optional<MdTextStyle> style = {}) {
        Span s;
        s.children = std::move(children);
        s.style = std::move(style);
        return s;
    }
    static Span embed(std::shared_ptr<const MdBlock> view, SpanAlign align = SpanAlign::Bottom) {
        Span s;
        s.view = std::move(view);
        s.align = align;
        return s;
    }
    bool isView() const { return view != nullptr; }
    bool isEmpty() const { return !view && (!text || text->isEmpty()) && children.isEmpty(); }
};

}  // namespace qd::widgets

// Spans and styles hold only members that may be moved in memory as they are, so lists of them
// grow by reallocation rather than element by element.
Q_DECLARE_TYPEINFO(qd::widgets::MdTextStyle, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(qd::widgets::Span, Q_RELOCATABLE_TYPE);

namespace qd::widgets {

using LinkTap = std::function<void(const QString& url, const QString& title)>;
// Returns what is shown for a link instead of the standard link: given the link text already
// rendered in the link colour, the URL and the surrounding style.
using LinkBuilder = std::function<Span(const Span& linkText, const QString& url, const MdTextStyle& style)>;

enum class ColumnAlign { Left, Right, Center };

// The embedded views a rendering places into its text. Each kind reads only its own fields.
struct MdBlock {
    enum class Kind {
        Heading,   // level, body; level 1 carries a rule below
        Rule,      // colour, thickness, padding
        Bullet,    // colour, body
        Numbered,  // label, labelStyle, body
        CheckBox,  // checked, body
        Radio,     // checked, body
        Indent,    // body
        Code,      // language, code, closed and the code view's colours
        Mermaid,   // code (the diagram source) and colours
        Formula,   // tex, inline flag, style
        Table,     // rows, aligns, colours
        Quote,     // body, colours
        Callout,   // label, accent, colours, body
        Link,      // title, url, body (rendered title), colours; custom: body is the builder's span
        Image,     // url, alt, width, height
        Badge,     // label (the number), colour
    };
    explicit MdBlock(Kind k) : kind(k) {}
    Kind kind;
    // Start inset from leading spaces of a block line (0, 8, 12 or 16).
    int inset = 0;
    int level = 0;
    bool flag = false;   // checked, closed, inline formula, custom link
    QString label;       // number label, language, callout label, badge number, link title, image alt
    QString text;        // code, TeX, URL, diagram source
    MdTextStyle style;   // label style, formula style, code text style
    MdTextStyle style2;  // code header label style
    QList<Span> body;
    QColor color;   // bullet, rule, accent, link, bar, code background, badge fill
    QColor color2;  // hover colour, border colours
    QColor color3;  // background colours
    QColor color4;  // header colours, copy button
    qreal thickness = 0;
    QMarginsF padding;
    std::optional<qreal> width;
    std::optional<qreal> height;
    LinkTap onTap;
    // Tables: rows of cells (nullopt: an empty cell) with their backgrounds, column alignments.
    QList<QList<std::optional<QList<Span>>>> rows;
    QList<QColor> rowColors;
    QList<ColumnAlign> aligns;
    // Mermaid node and edge colours.
    QColor nodeFill, nodeStroke, nodeText, edgeColor, edgeText;
};

// A readable dump of spans for tests and diagnostics: text runs in quotes with their style
// changes against `parent`, views as kind names with their contents.
QString dumpSpans(const QList<Span>& spans, const MdTextStyle& parent = {});

// The plain text of spans as a copy of the whole rendering would give it.
QString plainText(const QList<Span>& spans);

}  // namespace qd::widgets
