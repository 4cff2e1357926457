#pragma once

#include <QColor>
#include <QPointF>
#include <QString>

#include <memory>

class QPainter;

namespace qd::widgets {

// A typeset TeX formula: a tree of boxes measured and placed in the formula font (KaTeX's fonts,
// else Latin Modern). It covers what model answers write: symbols and Greek letters, scripts,
// fractions, roots, \left…\right, \text, accents, big operators with limits and matrices.
class TexBox {
public:
    virtual ~TexBox() = default;
    // Nothing when the TeX does not parse.
    // `display`: big operators and fractions at full size, limits above and below.
    static std::shared_ptr<TexBox> typeset(const QString& tex, qreal fontSize, int weight, bool display);

    qreal width() const { return width_; }
    qreal ascent() const { return ascent_; }
    qreal descent() const { return descent_; }
    // Paints with the baseline's left end at `origin`.
    virtual void paint(QPainter& painter, QPointF origin, const QColor& color) const = 0;

protected:
    qreal width_ = 0;
    qreal ascent_ = 0;
    qreal descent_ = 0;
};

}  // namespace qd::widgets
