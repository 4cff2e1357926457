#pragma once

#include "framework/ui/widgets/box/box_style.h"

#include <QPainterPath>
#include <QRectF>

class QPainter;

namespace qd::framework {

// The rounded rectangle of `rect` with `radii` (each corner clamped to half the shorter side).
QPainterPath roundedPath(const QRectF& rect, const CornerRadii& radii);

// How far the shadows reach beyond the box on each side.
EdgeInsets shadowExtents(const QList<BoxShadow>& shadows);

// Paints `decoration` for a box occupying `box`. Shadows are blurred once per size, shape,
// colour and device pixel ratio and cached, so repainting a list of cards is cheap.
void paintBox(QPainter& painter, const QRectF& box, const BoxDecoration& decoration);

// Paints one shadow of a box with `shape` (shadow images are cached).
void paintShadow(QPainter& painter, const QRectF& box, const CornerRadii& radii, const BoxShadow& shadow);

}  // namespace qd::framework
