#include "widgets/markdown/md_widget.h"

#include "framework/core/clock.h"
#include "framework/ui/widgets/icons/app_icons.h"
#include "widgets/markdown/code_field.h"
#include "widgets/markdown/formula_object.h"
#include "widgets/markdown/md_image.h"
#include "widgets/markdown/md_objects.h"
#include "widgets/markdown/mermaid_object.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextObjectInterface>
#include <QTextTable>

#include <cmath>

namespace qd::widgets {

namespace {

constexpr int kObjectType = QTextFormat::UserObject + 33;
constexpr int kObjectId = QTextFormat::UserProperty + 1;
constexpr int kFrameKind = QTextFormat::UserProperty + 2;
constexpr int kFrameBar = QTextFormat::UserProperty + 3;
constexpr int kFrameBorder = QTextFormat::UserProperty + 4;
constexpr int kFrameFill = QTextFormat::UserProperty + 5;
constexpr int kFrameRadius = QTextFormat::UserProperty + 6;
constexpr int kLinkAnchorBase = 0;

enum FrameKind { QuoteFrame = 1, CalloutFrame = 2, TableFrame = 3 };
constexpr qreal kTableRadius = 18;

QString linkHref(int index) {
    return QStringLiteral("qdlink:%1").arg(index + kLinkAnchorBase);
}

QTextCharFormat charFormat(const MdTextStyle& style, const QFont& baseFont) {
    QTextCharFormat f;
    f.setFont(style.font(baseFont), QTextCharFormat::FontPropertiesAll);
    if (style.color.isValid()) {
        f.setForeground(style.color);
    }
    if (style.background.isValid()) {
        f.setBackground(style.background);
    }
    if (style.underline) {
        f.setFontUnderline(true);
        if (style.decorationColor.isValid()) {
            f.setUnderlineColor(style.decorationColor);
        }
    }
    f.setFontStrikeOut(style.lineThrough);
    return f;
}

QTextCharFormat::VerticalAlignment verticalOf(SpanAlign align) {
    switch (align) {
        case SpanAlign::Baseline:
            return QTextCharFormat::AlignBaseline;
        case SpanAlign::Middle:
            return QTextCharFormat::AlignMiddle;
        case SpanAlign::Bottom:
            return QTextCharFormat::AlignNormal;
    }
    return QTextCharFormat::AlignNormal;
}

}  // namespace

// Sizes and paints the embedded views for the document layout.
class MdObjectHandler : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    explicit MdObjectHandler(MdWidget* view) : QObject(view), view_(view) {}

    QSizeF intrinsicSize(QTextDocument* doc, int pos, const QTextFormat& format) override {
        MdObject* o = object(format);
        return o != nullptr ? o->size(availableWidth(doc, pos)) : QSizeF();
    }

    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int pos,
                    const QTextFormat& format) override {
        MdObject* o = object(format);
        if (o == nullptr) {
            return;
        }
        view_->rects_.insert(o, rect);
        o->paint(*painter, rect);
        const QTextCursor sel = view_->textCursor();
        if (sel.hasSelection() && pos >= sel.selectionStart() && pos < sel.selectionEnd()) {
            QColor c = view_->palette().color(QPalette::Highlight);
            c.setAlphaF(0.35F);
            painter->fillRect(rect, c);
        }
    }

private:
    MdObject* object(const QTextFormat& format) const {
        const int id = format.property(kObjectId).toInt();
        return id >= 0 && size_t(id) < view_->objects_.size() ? view_->objects_[size_t(id)].get() : nullptr;
    }

    // The width of the line the object sits in: the text width less the margins, paddings and
    // borders of its paragraph and enclosing frames (a table cell takes its column's share).
    static qreal availableWidth(QTextDocument* doc, int pos) {
        qreal width = doc->textWidth() - 2 * doc->documentMargin();
        const QTextBlock block = doc->findBlock(pos);
        const QTextBlockFormat bf = block.blockFormat();
        width -= bf.leftMargin() + bf.rightMargin() + std::max<qreal>(0, bf.textIndent());
        QTextCursor c(block);
        for (QTextFrame* f = c.currentFrame(); f != nullptr && f != doc->rootFrame(); f = f->parentFrame()) {
            const QTextFrameFormat ff = f->frameFormat();
            width -= ff.leftMargin() + ff.rightMargin() + 2 * ff.padding() + 2 * ff.border();
            if (auto* table = qobject_cast<QTextTable*>(f)) {
                width = width / std::max(1, table->columns()) - 28;
            }
        }
        if (QTextTable* table = c.currentTable()) {
            (void)table;
        }
        return std::max<qreal>(width, 40);
    }

    MdWidget* view_;
};

// Turns spans into document content at a cursor.
struct DocumentBuilder {
    MdWidget& view;
    QTextCursor cursor;
    QTextBlockFormat paragraph;
    QFont baseFont;
    bool swallowNewline = false;

    void spans(const QList<Span>& list, const MdTextStyle& inherited) {
        for (const Span& s : list) {
            span(s, inherited);
        }
    }

    void span(const Span& s, const MdTextStyle& inherited) {
        if (s.view) {
            view_(*s.view, s.view, s.align, inherited);
            return;
        }
        const MdTextStyle style = s.style ? inherited.merge(*s.style) : inherited;
        if (s.text) {
            text(*s.text, style);
        }
        spans(s.children, style);
    }

    void newBlock() { cursor.insertBlock(paragraph, cursor.charFormat()); }

    void text(const QString& text, const MdTextStyle& style) {
        if (text.isEmpty()) {
            return;
        }
        const QTextCharFormat format = charFormat(style, baseFont);
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0) {
                if (swallowNewline) {
                    swallowNewline = false;
                } else {
                    newBlock();
                }
            }
            if (!lines[i].isEmpty()) {
                swallowNewline = false;
                lineHeight(style);
                cursor.insertText(lines[i], format);
            } else if (i > 0) {
                lineHeight(style);
            }
        }
    }

    // Paragraph line height from the first style that asks for more than the font gives.
    void lineHeight(const MdTextStyle& style) {
        if (!style.height || !style.fontSize) {
            return;
        }
        const qreal wanted = *style.height * *style.fontSize;
        QTextBlockFormat bf = cursor.blockFormat();
        if (bf.lineHeightType() == QTextBlockFormat::MinimumHeight && bf.lineHeight() >= wanted) {
            return;
        }
        bf.setLineHeight(wanted, QTextBlockFormat::MinimumHeight);
        cursor.setBlockFormat(bf);
    }

    bool atBlockStart() const { return cursor.atBlockStart(); }

    void object(std::unique_ptr<MdObject> object, SpanAlign align, const MdTextStyle& style) {
        swallowNewline = false;
        MdObject* raw = object.get();
        const int id = view.addObject(std::move(object));
        QTextCharFormat f = charFormat(style, baseFont);
        f.setObjectType(kObjectType);
        f.setProperty(kObjectId, id);
        QTextCharFormat::VerticalAlignment v = verticalOf(align);
        if (raw->baseline() >= 0) {
            v = QTextCharFormat::AlignBaseline;
        }
        f.setVerticalAlignment(v);
        f.setBackground(Qt::NoBrush);
        f.setFontUnderline(false);
        cursor.insertText(QString(QChar::ObjectReplacementCharacter), f);
    }

    // A list or task marker; at the start of a paragraph it hangs in the paragraph's margin.
    void marker(std::unique_ptr<MarkerObject> m, int inset, const MdTextStyle& style) {
        const qreal w = m->width();
        if (atBlockStart()) {
            QTextBlockFormat bf = cursor.blockFormat();
            bf.setLeftMargin(paragraph.leftMargin() + inset + w);
            bf.setTextIndent(-w);
            cursor.setBlockFormat(bf);
        }
        object(std::move(m), SpanAlign::Middle, style);
    }

    void indent(int inset) {
        if (inset > 0 && atBlockStart()) {
            QTextBlockFormat bf = cursor.blockFormat();
            bf.setLeftMargin(paragraph.leftMargin() + inset);
            cursor.setBlockFormat(bf);
        }
    }

    void leaveFrame(QTextFrame* frame) {
        cursor = frame->lastCursorPosition();
        cursor.movePosition(QTextCursor::NextBlock);
        swallowNewline = true;
    }

    // Frames have one padding for all sides; the rest of each side goes to the paragraphs inside.
    QTextFrame* boxFrame(FrameKind kind, int inset, qreal padding, qreal margin, const MdBlock& b,
                         qreal radius) {
        if (!atBlockStart()) {
            newBlock();
        }
        QTextFrameFormat ff;
        ff.setLeftMargin(inset);
        ff.setTopMargin(margin);
        ff.setBottomMargin(margin);
        ff.setPadding(padding);
        ff.setBorder(0);
        ff.setProperty(kFrameKind, int(kind));
        ff.setProperty(kFrameBar, b.color);
        ff.setProperty(kFrameBorder, b.color2);
        ff.setProperty(kFrameFill, b.color3);
        ff.setProperty(kFrameRadius, radius);
        return cursor.insertFrame(ff);
    }

    void nested(QTextFrame* frame, const QList<Span>& body, const MdTextStyle& style, qreal left,
                qreal right) {
        const QTextBlockFormat saved = paragraph;
        paragraph = QTextBlockFormat();
        paragraph.setLeftMargin(left);
        paragraph.setRightMargin(right);
        cursor.setBlockFormat(paragraph);
        swallowNewline = false;
        spans(body, style);
        paragraph = saved;
        leaveFrame(frame);
    }

    void table(const MdBlock& b, const MdTextStyle& inherited) {
        if (b.rows.isEmpty()) {
            return;
        }
        if (!atBlockStart()) {
            newBlock();
        }
        const int columns = int(b.aligns.size());
        QTextTableFormat tf;
        tf.setBorder(1);
        tf.setBorderBrush(b.color4);
        tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        tf.setBorderCollapse(true);
        tf.setCellSpacing(0);
        tf.setCellPadding(0);
        tf.setLeftMargin(b.inset);
        tf.setTopMargin(4);
        tf.setBottomMargin(4);
        tf.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        QList<QTextLength> widths;
        for (int i = 0; i < columns; ++i) {
            widths << QTextLength(QTextLength::PercentageLength, 100.0 / columns);
        }
        tf.setColumnWidthConstraints(widths);
        // The rounded frame (fill, border, corners cut from the cells) is painted by the view.
        tf.setProperty(kFrameKind, int(TableFrame));
        tf.setProperty(kFrameFill, b.color);
        tf.setProperty(kFrameBorder, b.color2);
        tf.setProperty(kFrameRadius, kTableRadius);
        QTextTable* t = cursor.insertTable(int(b.rows.size()), columns, tf);
        for (int r = 0; r < int(b.rows.size()); ++r) {
            for (int c = 0; c < columns; ++c) {
                QTextTableCell cell = t->cellAt(r, c);
                QTextTableCellFormat cf = cell.format().toTableCellFormat();
                cf.setLeftPadding(14);
                cf.setRightPadding(14);
                cf.setTopPadding(12);
                cf.setBottomPadding(12);
                const QColor fill = b.rowColors.value(r);
                if (fill.isValid()) {
                    cf.setBackground(fill);
                }
                cell.setFormat(cf);
                const auto& content = b.rows[r].value(c);
                if (!content) {
                    continue;
                }
                DocumentBuilder inner{view, cell.firstCursorPosition(), QTextBlockFormat(), baseFont};
                QTextBlockFormat bf = inner.cursor.blockFormat();
                const ColumnAlign a = b.aligns.value(c);
                bf.setAlignment(a == ColumnAlign::Right    ? Qt::AlignRight
                                : a == ColumnAlign::Center ? Qt::AlignHCenter
                                                           : Qt::AlignLeft);
                inner.cursor.setBlockFormat(bf);
                inner.paragraph = bf;
                inner.spans(*content, inherited);
            }
        }
        leaveFrame(t);
    }

    void view_(const MdBlock& b, const std::shared_ptr<const MdBlock>& shared, SpanAlign align,
               const MdTextStyle& inherited) {
        using K = MdBlock::Kind;
        switch (b.kind) {
            case K::Heading:
                indent(b.inset);
                spans(b.body, inherited);
                if (b.level == 1) {
                    newBlock();
                    object(std::make_unique<RuleObject>(b.color, b.thickness, b.padding), SpanAlign::Bottom,
                           inherited);
                }
                return;
            case K::Rule:
                indent(b.inset);
                object(std::make_unique<RuleObject>(b.color, b.thickness, b.padding), SpanAlign::Bottom,
                       inherited);
                return;
            case K::Bullet:
                marker(std::make_unique<MarkerObject>(MarkerObject::Kind::Bullet, b.color), b.inset,
                       inherited);
                spans(b.body, inherited);
                return;
            case K::Numbered:
                marker(std::make_unique<MarkerObject>(MarkerObject::Kind::Number, b.style.color, b.label,
                                                      b.style),
                       b.inset, inherited);
                spans(b.body, inherited);
                return;
            case K::CheckBox:
            case K::Radio:
                marker(std::make_unique<MarkerObject>(
                           b.kind == K::CheckBox ? MarkerObject::Kind::Check : MarkerObject::Kind::Radio,
                           QColor(), QString(), MdTextStyle(), b.flag),
                       b.inset, inherited);
                spans(b.body, inherited);
                return;
            case K::Indent:
                indent(b.inset);
                spans(b.body, inherited);
                return;
            case K::Code:
                indent(b.inset);
                object(std::make_unique<CodeField>(b.label, b.text,
                                                   CodeField::Colors{b.color3, b.color4, b.color2, b.color},
                                                   b.style2, b.style, view.clock()),
                       SpanAlign::Bottom, inherited);
                return;
            case K::Mermaid: {
                indent(b.inset);
                auto fallback = std::make_unique<CodeField>(
                    b.label, b.text, CodeField::Colors{b.color3, b.color4, b.color2, b.color}, b.style2,
                    b.style, view.clock());
                object(std::make_unique<MermaidObject>(
                           b.text,
                           MermaidObject::Style{b.color3, b.color2, b.nodeFill, b.nodeStroke, b.nodeText,
                                                b.edgeColor, b.edgeText},
                           std::move(fallback)),
                       SpanAlign::Bottom, inherited);
                return;
            }
            case K::Formula:
                indent(b.inset);
                object(std::make_unique<FormulaObject>(b.text, b.style, b.flag, inherited), align, inherited);
                return;
            case K::Image:
                object(std::make_unique<ImageObject>(b.text, b.width, b.height), align, inherited);
                return;
            case K::Badge: {
                MdTextStyle plain;
                object(std::make_unique<BadgeObject>(b.label, b.color, view.palette().color(QPalette::Text)),
                       align, inherited);
                return;
            }
            case K::Link: {
                const int start = cursor.position();
                spans(b.body, inherited);
                const int end = cursor.position();
                QTextCursor range(cursor.document());
                range.setPosition(start);
                range.setPosition(end, QTextCursor::KeepAnchor);
                QTextCharFormat f;
                f.setAnchor(true);
                f.setAnchorHref(linkHref(int(view.links_.size())));
                range.mergeCharFormat(f);
                view.links_.push_back(MdWidget::Link{start, end, shared});
                return;
            }
            case K::Table:
                table(b, inherited);
                return;
            case K::Quote: {
                // The bar sits in the padding: 12 to its left, the text 10 to its right.
                QTextFrame* f = boxFrame(QuoteFrame, b.inset, 10, 4, b, 16);
                nested(f, b.body, inherited, 12 + b.thickness + 10 - 10, 6);
                return;
            }
            case K::Callout: {
                QTextFrame* f = boxFrame(CalloutFrame, b.inset, 12, 4, b, 18);
                swallowNewline = false;
                QTextBlockFormat header;
                header.setLeftMargin(2);
                header.setRightMargin(2);
                header.setBottomMargin(10);
                cursor.setBlockFormat(header);
                const framework::AppIcon icon =
                    b.label == QLatin1String("TIP")         ? framework::AppIcon::lightbulbOutline
                    : b.label == QLatin1String("WARNING")   ? framework::AppIcon::warningRounded
                    : b.label == QLatin1String("IMPORTANT") ? framework::AppIcon::priorityHigh
                                                            : framework::AppIcon::infoOutline;
                object(std::make_unique<IconObject>(int(icon), b.color, 18), SpanAlign::Middle, inherited);
                object(std::make_unique<SpacerObject>(8, 1), SpanAlign::Bottom, inherited);
                MdTextStyle label;
                label.fontSize = 14;
                label.fontWeight = 600;
                label.color = b.color;
                text(b.label, inherited.merge(label));
                cursor.insertBlock(QTextBlockFormat());
                nested(f, b.body, inherited, 2, 2);
                return;
            }
        }
    }
};

MdWidget::MdWidget(QWidget* parent)
    : QTextEdit(parent), clock_(&framework::Clock::system()), handler_(new MdObjectHandler(this)) {
    setReadOnly(true);
    setCursorWidth(0);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLayoutDirection(Qt::LeftToRight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QTextEdit { background: transparent; border: none; }"));
    document()->setUndoRedoEnabled(false);
    document()->setDocumentMargin(0);
    QTextOption option = document()->defaultTextOption();
    option.setTextDirection(Qt::LeftToRight);
    document()->setDefaultTextOption(option);
    document()->documentLayout()->registerHandler(kObjectType, handler_);
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { fitHeight(); });
}

MdWidget::~MdWidget() = default;

int MdWidget::addObject(std::unique_ptr<MdObject> object) {
    MdObject* raw = object.get();
    raw->changed = [this, raw](bool relayout) {
        if (relayout) {
            // Find the object's character and have the layout size it again.
            const int id = [&] {
                for (size_t i = 0; i < objects_.size(); ++i) {
                    if (objects_[i].get() == raw) {
                        return int(i);
                    }
                }
                return -1;
            }();
            for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
                for (auto it = b.begin(); !it.atEnd(); ++it) {
                    const QTextFragment frag = it.fragment();
                    if (frag.charFormat().objectType() == kObjectType &&
                        frag.charFormat().property(kObjectId).toInt() == id) {
                        document()->markContentsDirty(frag.position(), frag.length());
                    }
                }
            }
        }
        viewport()->update();
    };
    objects_.push_back(std::move(object));
    return int(objects_.size() - 1);
}

void MdWidget::setSpans(const QList<Span>& spans, const MdTextStyle& style) {
    document()->clear();
    document()->documentLayout()->registerHandler(kObjectType, handler_);
    objects_.clear();
    rects_.clear();
    links_.clear();
    topStarts_.clear();
    hoveredLink_ = -1;
    pressedLink_ = -1;
    hoveredObject_ = nullptr;
    replaceFrom(0, spans, style);
}

void MdWidget::replaceFrom(qsizetype index, const QList<Span>& spans, const MdTextStyle& style) {
    // One edit block: the layout hears of the change once, not after every insertion.
    QTextCursor batch(document());
    batch.beginEditBlock();
    QTextCursor cursor(document());
    if (index < qsizetype(topStarts_.size())) {
        const TopStart start = topStarts_[size_t(index)];
        cursor.setPosition(start.position);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        cursor.setBlockFormat(start.format);
        for (size_t i = start.objects; i < objects_.size(); ++i) {
            rects_.remove(objects_[i].get());
            if (hoveredObject_ == objects_[i].get()) {
                hoveredObject_ = nullptr;
            }
        }
        objects_.resize(start.objects);
        links_.resize(start.links);
        topStarts_.resize(size_t(index));
        if (hoveredLink_ >= int(links_.size())) {
            hoveredLink_ = -1;
        }
    } else {
        cursor.movePosition(QTextCursor::End);
    }
    QFont base = font();
    DocumentBuilder builder{*this, cursor, QTextBlockFormat(), style.font(base)};
    // Whether the text left in the document ended right after a frame.
    if (!topStarts_.empty() && cursor.atBlockStart() && cursor.currentFrame() == document()->rootFrame()) {
        const QTextBlock previous = cursor.block().previous();
        builder.swallowNewline =
            previous.isValid() && QTextCursor(previous).currentFrame() != document()->rootFrame();
    }
    if (topStarts_.empty() && cursor.position() == 0) {
        QTextCursor(document()).setBlockFormat(QTextBlockFormat());
    }
    for (const Span& s : spans) {
        topStarts_.push_back(TopStart{builder.cursor.position(), objects_.size(), links_.size(),
                                      builder.cursor.blockFormat()});
        builder.span(s, style);
    }
    batch.endEditBlock();
    fitHeight();
    viewport()->update();
}

std::vector<MdObject*> MdWidget::objects() const {
    std::vector<MdObject*> out;
    for (const auto& o : objects_) {
        out.push_back(o.get());
    }
    return out;
}

QRectF MdWidget::objectRect(const MdObject* object) const {
    return rects_.value(object);
}

QRect MdWidget::linkRect(int index) const {
    if (index < 0 || index >= int(links_.size())) {
        return {};
    }
    QTextCursor c(document());
    c.setPosition(links_[size_t(index)].start);
    const QRect a = cursorRect(c);
    c.setPosition(links_[size_t(index)].end);
    const QRect b = cursorRect(c);
    return QRect(a.topLeft(), QPoint(std::max(b.left(), a.left() + 1), std::max(a.bottom(), b.bottom())));
}

QColor MdWidget::linkColorAt(int index) const {
    if (index < 0 || index >= int(links_.size())) {
        return {};
    }
    QTextCursor c(document());
    c.setPosition(links_[size_t(index)].start + 1);
    return c.charFormat().foreground().color();
}

QPointF MdWidget::docPos(QPointF viewportPos) const {
    return viewportPos + QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

MdObject* MdWidget::objectAt(QPointF pos, QPointF* local) const {
    for (auto it = rects_.cbegin(); it != rects_.cend(); ++it) {
        if (it.value().contains(pos)) {
            if (local != nullptr) {
                *local = pos - it.value().topLeft();
            }
            return const_cast<MdObject*>(it.key());
        }
    }
    return nullptr;
}

int MdWidget::linkAt(QPoint viewportPos) const {
    const QString href = anchorAt(viewportPos);
    if (!href.startsWith(QLatin1String("qdlink:"))) {
        return -1;
    }
    return href.mid(7).toInt() - kLinkAnchorBase;
}

void MdWidget::setHoveredLink(int index) {
    if (index == hoveredLink_) {
        return;
    }
    const auto recolor = [this](int i, bool hover) {
        if (i < 0 || i >= int(links_.size())) {
            return;
        }
        const Link& link = links_[size_t(i)];
        if (link.block->flag) {
            return;  // a custom link view keeps its own look
        }
        QTextCursor c(document());
        c.setPosition(link.start);
        c.setPosition(link.end, QTextCursor::KeepAnchor);
        QTextCharFormat f;
        const QColor color = hover ? link.block->color2 : link.block->color;
        f.setForeground(color);
        f.setUnderlineColor(color);
        c.mergeCharFormat(f);
    };
    recolor(hoveredLink_, false);
    hoveredLink_ = index;
    recolor(hoveredLink_, true);
}

void MdWidget::mousePressEvent(QMouseEvent* event) {
    QPointF local;
    if (event->button() == Qt::LeftButton) {
        if (MdObject* o = objectAt(docPos(event->position()), &local); o != nullptr && o->press(local)) {
            event->accept();
            return;
        }
    }
    pressedLink_ = event->button() == Qt::LeftButton ? linkAt(event->position().toPoint()) : -1;
    QTextEdit::mousePressEvent(event);
}

void MdWidget::mouseMoveEvent(QMouseEvent* event) {
    QPointF local;
    MdObject* o = objectAt(docPos(event->position()), &local);
    if (o != hoveredObject_ && hoveredObject_ != nullptr) {
        hoveredObject_->leave();
    }
    hoveredObject_ = o;
    if (o != nullptr) {
        o->hover(local);
    }
    const int link = linkAt(event->position().toPoint());
    setHoveredLink(link);
    viewport()->setCursor(link >= 0 || (o != nullptr && o->clickableAt(local)) ? Qt::PointingHandCursor
                                                                               : Qt::IBeamCursor);
    QTextEdit::mouseMoveEvent(event);
}

void MdWidget::mouseReleaseEvent(QMouseEvent* event) {
    QTextEdit::mouseReleaseEvent(event);
    const int link = linkAt(event->position().toPoint());
    const int pressed = pressedLink_;
    pressedLink_ = -1;
    if (event->button() != Qt::LeftButton || link < 0 || link != pressed || textCursor().hasSelection()) {
        return;
    }
    const std::shared_ptr<const MdBlock> block = links_[size_t(link)].block;
    // Links do nothing without a tap action.
    if (block->onTap) {
        block->onTap(block->text, block->label);
    }
}

void MdWidget::wheelEvent(QWheelEvent* event) {
    QPointF local;
    MdObject* o = objectAt(docPos(event->position()), &local);
    QPoint delta = event->angleDelta();
    if (event->modifiers() & Qt::ShiftModifier) {
        delta = QPoint(delta.y(), 0);
    }
    if (o != nullptr && delta.x() != 0 && o->scrollBy(-delta.x() / 2.0)) {
        event->accept();
        return;
    }
    event->ignore();  // the page around scrolls, not this view
}

void MdWidget::leaveEvent(QEvent* event) {
    setHoveredLink(-1);
    if (hoveredObject_ != nullptr) {
        hoveredObject_->leave();
        hoveredObject_ = nullptr;
    }
    QTextEdit::leaveEvent(event);
}

void MdWidget::resizeEvent(QResizeEvent* event) {
    QTextEdit::resizeEvent(event);
    fitHeight();
}

void MdWidget::fitHeight() {
    // Setting the width lays the whole document out again, even when it is the same.
    if (document()->textWidth() != qreal(viewport()->width())) {
        document()->setTextWidth(viewport()->width());
    }
    const int h = int(std::ceil(document()->size().height())) + 2 * frameWidth();
    if (h != minimumHeight() || h != maximumHeight()) {
        setFixedHeight(h);
        updateGeometry();
    }
}

QSize MdWidget::sizeHint() const {
    return QSize(QTextEdit::sizeHint().width(),
                 int(std::ceil(document()->size().height())) + 2 * frameWidth());
}

QSize MdWidget::minimumSizeHint() const {
    return QSize(40, sizeHint().height());
}

// The border box of a frame.
QRectF MdWidget::frameBox(QTextFrame* frame) const {
    const QTextFrameFormat ff = frame->frameFormat();
    const QRectF r = document()->documentLayout()->frameBoundingRect(frame);
    if (auto* table = qobject_cast<QTextTable*>(frame)) {
        // The layout reports a table where its first cell's content begins: step back over that
        // cell's padding and the table's border. The bottom is that of the last row's tallest
        // cell.
        QAbstractTextDocumentLayout* layout = document()->documentLayout();
        const QTextTableCellFormat first = table->cellAt(0, 0).format().toTableCellFormat();
        const qreal border = table->format().border();
        const QPointF topLeft(r.left() - first.leftPadding() - border, r.top() - first.topPadding() - border);
        // The bottom is that of the last row's tallest cell and the outer border below it; the
        // right edge that of the last column's cell.
        qreal bottom = topLeft.y();
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(table->rows() - 1, c);
            const QTextBlock last = document()->findBlock(cell.lastCursorPosition().position());
            bottom = std::max(bottom, layout->blockBoundingRect(last).bottom() +
                                          cell.format().toTableCellFormat().bottomPadding() + 2 * border);
        }
        const QTextTableCell lastColumn = table->cellAt(0, table->columns() - 1);
        const qreal right =
            layout->blockBoundingRect(document()->findBlock(lastColumn.firstCursorPosition().position()))
                .right() +
            lastColumn.format().toTableCellFormat().rightPadding() + border;
        return QRectF(topLeft, QPointF(right, bottom));
    }
    return r.adjusted(ff.leftMargin(), ff.topMargin(), -ff.rightMargin(), -ff.bottomMargin());
}

void MdWidget::paintFrames(QPainter& painter, QTextFrame* frame, bool borders) {
    for (QTextFrame* child : frame->childFrames()) {
        const QTextFrameFormat ff = child->frameFormat();
        const int kind = ff.property(kFrameKind).toInt();
        // Quotes and callouts are painted whole under the text; a table's fill goes under its
        // cells and its border over them, where it covers the edge of the clipped cells.
        const bool now = kind == TableFrame || !borders;
        if (kind != 0 && now) {
            const QRectF r = frameBox(child);
            const qreal radius = ff.property(kFrameRadius).toReal();
            QPainterPath path;
            path.addRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
            const QColor fill = ff.property(kFrameFill).value<QColor>();
            if (fill.isValid() && !borders) {
                painter.fillPath(path, fill);
            }
            if (kind == QuoteFrame) {
                const QColor bar = ff.property(kFrameBar).value<QColor>();
                painter.fillRect(
                    QRectF(r.left() + 12, r.top() + ff.padding(), 3, r.height() - 2 * ff.padding()), bar);
            }
            const QColor border = ff.property(kFrameBorder).value<QColor>();
            if (border.isValid() && (kind != TableFrame || borders)) {
                painter.setPen(QPen(border, 1));
                painter.setBrush(Qt::NoBrush);
                painter.drawPath(path);
            }
        }
        paintFrames(painter, child, borders);
    }
}

// What lies outside the rounded corners of the tables in `frame`.
void MdWidget::tableCorners(QTextFrame* frame, QPainterPath& corners) const {
    for (QTextFrame* child : frame->childFrames()) {
        if (child->frameFormat().property(kFrameKind).toInt() == TableFrame) {
            const QRectF r = frameBox(child);
            // A pixel beyond the box too: the table's outer grid line may lie half outside it.
            QPainterPath box;
            box.addRect(r.adjusted(-1, -1, 1, 1));
            QPainterPath rounded;
            rounded.addRoundedRect(r, kTableRadius, kTableRadius);
            corners.addPath(box.subtracted(rounded));
        }
        tableCorners(child, corners);
    }
}

void MdWidget::paintEvent(QPaintEvent* event) {
    // The document is drawn here rather than by the text edit, so that the cells of a table can
    // be clipped to its rounded frame.
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF offset(horizontalScrollBar()->value(), verticalScrollBar()->value());
    painter.translate(-offset);
    const QRectF area = QRectF(event->rect()).translated(offset);
    paintFrames(painter, document()->rootFrame(), false);

    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    context.cursorPosition = -1;
    context.clip = area;
    const QTextCursor selection = textCursor();
    if (selection.hasSelection()) {
        QAbstractTextDocumentLayout::Selection s;
        s.cursor = selection;
        const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
        s.format.setBackground(palette().brush(group, QPalette::Highlight));
        s.format.setForeground(palette().brush(group, QPalette::HighlightedText));
        QStyleOption option;
        option.initFrom(this);
        if (style()->styleHint(QStyle::SH_RichText_FullWidthSelection, &option, this)) {
            s.format.setProperty(QTextFormat::FullWidthSelection, true);
        }
        context.selections.append(s);
    }
    QPainterPath corners;
    tableCorners(document()->rootFrame(), corners);
    painter.save();
    if (corners.isEmpty()) {
        painter.setClipRect(area);
    } else {
        QPainterPath visible;
        visible.addRect(area);
        painter.setClipPath(visible.subtracted(corners));
    }
    document()->documentLayout()->draw(&painter, context);
    painter.restore();
    paintFrames(painter, document()->rootFrame(), true);
}

QString MdWidget::selectionCopyText() const {
    const QTextCursor sel = textCursor();
    if (!sel.hasSelection()) {
        return {};
    }
    const int from = sel.selectionStart();
    const int to = sel.selectionEnd();
    QString out;
    bool firstBlock = true;
    for (QTextBlock b = document()->findBlock(from); b.isValid() && b.position() < to; b = b.next()) {
        if (!firstBlock) {
            out += QLatin1Char('\n');
        }
        firstBlock = false;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const int start = std::max(from, frag.position());
            const int end = std::min(to, frag.position() + frag.length());
            if (start >= end) {
                continue;
            }
            const QTextCharFormat f = frag.charFormat();
            if (f.objectType() == kObjectType) {
                const int id = f.property(kObjectId).toInt();
                if (id >= 0 && size_t(id) < objects_.size()) {
                    for (int i = start; i < end; ++i) {
                        out += objects_[size_t(id)]->copyText();
                    }
                }
                continue;
            }
            out += frag.text().mid(start - frag.position(), end - start);
        }
    }
    return out;
}

QMimeData* MdWidget::createMimeDataFromSelection() const {
    auto* data = new QMimeData;
    data->setText(selectionCopyText());
    return data;
}

}  // namespace qd::widgets

#include "md_widget.moc"
