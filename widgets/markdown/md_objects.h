#pragma once

#include "widgets/markdown/md_object.h"
#include "widgets/markdown/md_text_style.h"

#include <QColor>
#include <QFont>
#include <QMarginsF>

namespace qd::widgets {

// The horizontal rule: as wide as the line, padding plus thickness high, no baseline.
class RuleObject : public MdObject {
public:
    RuleObject(QColor color, qreal thickness, QMarginsF padding)
        : color_(color), thickness_(thickness), padding_(padding) {}
    QSizeF size(qreal availableWidth) override;
    void paint(QPainter& painter, const QRectF& rect) override;

private:
    QColor color_;
    qreal thickness_;
    QMarginsF padding_;
};

// The marker before a list or task item: a bullet, a number, a check box or a radio button,
// with its gaps before and after.
class MarkerObject : public MdObject {
public:
    enum class Kind { Bullet, Number, Check, Radio };
    MarkerObject(Kind kind, QColor color, QString label = {}, MdTextStyle style = {}, bool checked = false);
    QSizeF size(qreal availableWidth) override;
    qreal baseline() const override;
    void paint(QPainter& painter, const QRectF& rect) override;
    QString copyText() const override;
    // Width the marker takes, gaps included.
    qreal width() const;

private:
    Kind kind_;
    QColor color_;
    QString label_;
    MdTextStyle style_;
    bool checked_;
};

// A citation number in a 20 × 20 circle with a 2-pixel margin.
class BadgeObject : public MdObject {
public:
    BadgeObject(QString number, QColor fill, QColor text)
        : number_(std::move(number)), fill_(fill), text_(text) {}
    QSizeF size(qreal) override { return {24, 24}; }
    void paint(QPainter& painter, const QRectF& rect) override;
    QString copyText() const override { return QLatin1Char('[') + number_ + QLatin1Char(']'); }

private:
    QString number_;
    QColor fill_;
    QColor text_;
};

// The icon of a callout's header.
class IconObject : public MdObject {
public:
    IconObject(int icon, QColor color, qreal size) : icon_(icon), color_(color), size_(size) {}
    QSizeF size(qreal) override { return {size_, size_}; }
    void paint(QPainter& painter, const QRectF& rect) override;

private:
    int icon_;
    QColor color_;
    qreal size_;
};

// Fixed vertical space (the gap between a callout's header and body).
class SpacerObject : public MdObject {
public:
    SpacerObject(qreal width, qreal height) : w_(width), h_(height) {}
    QSizeF size(qreal) override { return {w_, h_}; }
    void paint(QPainter&, const QRectF&) override {}

private:
    qreal w_;
    qreal h_;
};

// Image placeholders: the loading box (with a progress bar along its bottom) and the error box.
// Square of the smaller finite constraint; 80 × 80 when nothing bounds it.
QSizeF placeholderSize(qreal maxWidth, qreal maxHeight);
void paintPlaceholder(QPainter& painter, const QRectF& rect, bool loading, qreal progress);

}  // namespace qd::widgets
