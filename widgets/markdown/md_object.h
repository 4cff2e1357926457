#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>

class QPainter;

namespace qd::framework {
class Clock;
}

namespace qd::widgets {

// An embedded view of a rendered document that paints itself inside the text flow: rules, list
// markers, badges, formulas, code views, diagrams and pictures. The document view lays it out
// with Qt's text layout, forwards the pointer to it and asks it for the text a copy should give.
class MdObject {
public:
    virtual ~MdObject() = default;

    // The size at `availableWidth` (the width of the line it sits in).
    virtual QSizeF size(qreal availableWidth) = 0;
    // Distance from the top to the baseline, for objects that sit on the text baseline; below
    // zero: the bottom is the baseline.
    virtual qreal baseline() const { return -1; }
    virtual void paint(QPainter& painter, const QRectF& rect) = 0;

    // Pointer events in the object's own coordinates. `press` returns whether it used the press.
    virtual bool press(QPointF) { return false; }
    virtual void hover(QPointF) {}
    virtual void leave() {}
    // Whether the pointer over `at` should show the pointing hand.
    virtual bool clickableAt(QPointF) const { return false; }
    // A horizontal scroll of `dx` pixels; returns whether the object scrolled.
    virtual bool scrollBy(qreal) { return false; }

    // The text a copy of a selection that covers the object yields.
    virtual QString copyText() const { return {}; }

    // Set by the view: tells it the object must be repainted, or laid out again.
    std::function<void(bool relayout)> changed;

protected:
    void notify(bool relayout) {
        if (changed) {
            changed(relayout);
        }
    }
};

}  // namespace qd::widgets
