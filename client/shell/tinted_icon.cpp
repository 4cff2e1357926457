#include "client/shell/tinted_icon.h"

#include <QPainter>
#include <QSvgRenderer>

namespace qd::client {

QPixmap renderSvg(const QString& path, QSize size, qreal devicePixelRatio) {
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) {
        return {};
    }
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return pixmap;
}

QPixmap tintedIcon(const QString& path, QSize size, const QColor& color, qreal devicePixelRatio) {
    QPixmap pixmap = renderSvg(path, size, devicePixelRatio);
    if (pixmap.isNull()) {
        return pixmap;
    }
    QPainter painter(&pixmap);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRectF(QPointF(0, 0), QSizeF(size)), color);
    return pixmap;
}

QString materialIconPath(const QString& name) {
    return QStringLiteral(":/assets/icons/material/%1.svg").arg(name);
}

}  // namespace qd::client
