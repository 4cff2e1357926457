#pragma once

#include <QColor>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace qd::client {

// A vector image drawn at `size` logical pixels; null when the file cannot be read.
QPixmap renderSvg(const QString& path, QSize size, qreal devicePixelRatio);
// A vector icon drawn at `size` logical pixels in one colour: every opaque pixel of the image takes
// `color`. Null when the file cannot be read.
QPixmap tintedIcon(const QString& path, QSize size, const QColor& color, qreal devicePixelRatio);
// The resource path of a Material icon by its name ("people_outline").
QString materialIconPath(const QString& name);

}  // namespace qd::client
