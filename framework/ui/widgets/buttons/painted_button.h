#pragma once

#include "framework/ui/widgets/box/box_style.h"

#include <QAbstractButton>

class QHBoxLayout;

namespace qd::framework {

// Shadows of a raised surface at `elevation` (the usual material key and ambient shadows).
QList<BoxShadow> elevationShadows(qreal elevation);

// A button that paints its own box (fill, corners, shadow) and holds child views in a row: the
// base of the common buttons. Children ignore the mouse, so the whole box is the click target;
// Space and Return press it when it has focus.
class PaintedButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit PaintedButton(QWidget* parent = nullptr);

    void setBoxDecoration(const BoxDecoration& decoration);
    const BoxDecoration& boxDecoration() const { return decoration_; }
    void setContentPadding(const EdgeInsets& padding);
    // Children added here are laid out in a centred row.
    QHBoxLayout* row() const { return row_; }
    void addChild(QWidget* child);
    // The box within the widget (the rest is room for the shadow).
    QRectF boxRect() const;
    // The colour pressed and hovered overlays are drawn in.
    void setOverlayColor(const QColor& color) { overlay_ = color; }
    void setMinimumBoxSize(const QSize& size);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    EdgeInsets shadowRoom() const;
    void relayout();

    BoxDecoration decoration_;
    EdgeInsets padding_;
    QHBoxLayout* row_;
    QColor overlay_ = Qt::black;
    QSize minimumBox_;
};

}  // namespace qd::framework
