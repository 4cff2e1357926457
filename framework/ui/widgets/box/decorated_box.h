#pragma once

#include "framework/ui/widgets/box/box_style.h"

#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace qd::framework {

// A painted box around one child view: outer margin, decoration (shadows, fill, border, rounded
// corners), inner padding, and an optional fixed box size. The child is clipped to nothing: keep
// its own background transparent so the fill shows through.
//
// Shadows are painted outside the box. A widget cannot paint outside its own rectangle, so with
// `reserveShadowRoom` each outer side is at least as wide as the shadow's reach on that side (the
// margin counts towards it); without it the shadow is cut at the margin.
class DecoratedBox : public QWidget {
    Q_OBJECT

public:
    explicit DecoratedBox(QWidget* child = nullptr, QWidget* parent = nullptr);

    QWidget* child() const { return child_; }
    // Replaces (and deletes) the current child.
    void setChild(QWidget* child);

    const BoxDecoration& decoration() const { return decoration_; }
    void setDecoration(const BoxDecoration& decoration);
    void setMargin(const EdgeInsets& margin);
    const EdgeInsets& margin() const { return margin_; }
    void setPadding(const EdgeInsets& padding);
    const EdgeInsets& padding() const { return padding_; }
    void setReserveShadowRoom(bool reserve);
    // Box size without the margin; none lets the content decide.
    void setBoxWidth(std::optional<qreal> width);
    void setBoxHeight(std::optional<qreal> height);

    // Space from the widget's edge to the box on each side (margin or shadow room).
    EdgeInsets outerInsets() const;
    // The painted box within the widget.
    QRectF boxRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void relayout();

    QWidget* child_ = nullptr;
    QVBoxLayout* layout_;
    BoxDecoration decoration_;
    EdgeInsets margin_;
    EdgeInsets padding_;
    bool reserveShadowRoom_ = true;
    std::optional<qreal> boxWidth_;
    std::optional<qreal> boxHeight_;
};

}  // namespace qd::framework
