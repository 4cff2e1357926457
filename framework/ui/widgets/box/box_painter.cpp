#include "framework/ui/widgets/box/box_painter.h"
#include "framework/ui/widgets/theme_adapt.h"

#include <QCache>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace qd::framework {

namespace {

CornerRadii clamped(const QRectF& rect, const CornerRadii& radii) {
    const qreal limit = std::max<qreal>(0, std::min(rect.width(), rect.height()) / 2);
    auto c = [limit](qreal r) { return std::clamp<qreal>(r, 0, limit); };
    return {c(radii.topLeft), c(radii.topRight), c(radii.bottomRight), c(radii.bottomLeft)};
}

// One horizontal and one vertical box-blur pass over an 8-bit alpha image.
void boxBlurPass(QImage& image, int radius) {
    if (radius <= 0) {
        return;
    }
    const int w = image.width();
    const int h = image.height();
    std::vector<int> line(std::max(w, h));
    const int window = 2 * radius + 1;
    for (int y = 0; y < h; ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < w; ++x) {
            line[x] = row[x];
        }
        int sum = 0;
        for (int i = -radius; i <= radius; ++i) {
            sum += line[std::clamp(i, 0, w - 1)] * (i >= 0 && i < w ? 1 : 0);
        }
        for (int x = 0; x < w; ++x) {
            row[x] = uchar(sum / window);
            const int out = x - radius;
            const int in = x + radius + 1;
            if (out >= 0) {
                sum -= line[out];
            }
            if (in < w) {
                sum += line[in];
            }
        }
    }
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            line[y] = image.scanLine(y)[x];
        }
        int sum = 0;
        for (int i = 0; i <= radius && i < h; ++i) {
            sum += line[i];
        }
        for (int y = 0; y < h; ++y) {
            image.scanLine(y)[x] = uchar(sum / window);
            const int out = y - radius;
            const int in = y + radius + 1;
            if (out >= 0) {
                sum -= line[out];
            }
            if (in < h) {
                sum += line[in];
            }
        }
    }
}

struct ShadowKey {
    QSize size;
    CornerRadii radii;
    qreal blur;
    qreal dpr;
    QRgb color;

    QString text() const {
        return QStringLiteral("%1x%2/%3,%4,%5,%6/%7/%8/%9")
            .arg(size.width())
            .arg(size.height())
            .arg(radii.topLeft)
            .arg(radii.topRight)
            .arg(radii.bottomRight)
            .arg(radii.bottomLeft)
            .arg(blur)
            .arg(dpr)
            .arg(color, 8, 16);
    }
};

QCache<QString, QImage>& shadowCache() {
    static QCache<QString, QImage> cache(8 * 1024 * 1024);  // cost: bytes
    return cache;
}

// The blurred shadow image of a shape of `size` (logical), with `margin` logical pixels of room.
QImage renderShadow(const QSizeF& size, const CornerRadii& radii, qreal blur, qreal dpr, const QColor& color) {
    const qreal margin = std::ceil(blur);
    const QSize pixels((QSizeF(size.width() + 2 * margin, size.height() + 2 * margin) * dpr).toSize());
    QImage mask(pixels, QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(dpr, dpr);
        p.fillPath(roundedPath(QRectF(QPointF(margin, margin), size), radii), QColor(0, 0, 0, 255));
    }
    // Three box passes approximate a Gaussian; the design radius is about 1.73 sigma plus a half.
    const qreal sigma = std::max<qreal>(0, (blur * 0.57735 + 0.5)) * dpr;
    const int boxRadius = int(std::floor(std::sqrt(4 * sigma * sigma + 1) / 2.0));
    for (int i = 0; i < 3; ++i) {
        boxBlurPass(mask, boxRadius);
    }
    QImage out(pixels, QImage::Format_ARGB32_Premultiplied);
    out.fill(color);
    {
        QPainter p(&out);
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.drawImage(0, 0, mask);
    }
    out.setDevicePixelRatio(dpr);
    return out;
}

}  // namespace

QPainterPath roundedPath(const QRectF& rect, const CornerRadii& input) {
    QPainterPath path;
    if (rect.isEmpty()) {
        return path;
    }
    const CornerRadii r = clamped(rect, input);
    if (r.isZero()) {
        path.addRect(rect);
        return path;
    }
    path.moveTo(rect.left() + r.topLeft, rect.top());
    path.lineTo(rect.right() - r.topRight, rect.top());
    if (r.topRight > 0) {
        path.arcTo(QRectF(rect.right() - 2 * r.topRight, rect.top(), 2 * r.topRight, 2 * r.topRight), 90, -90);
    }
    path.lineTo(rect.right(), rect.bottom() - r.bottomRight);
    if (r.bottomRight > 0) {
        path.arcTo(QRectF(rect.right() - 2 * r.bottomRight, rect.bottom() - 2 * r.bottomRight, 2 * r.bottomRight,
                          2 * r.bottomRight),
                   0, -90);
    }
    path.lineTo(rect.left() + r.bottomLeft, rect.bottom());
    if (r.bottomLeft > 0) {
        path.arcTo(QRectF(rect.left(), rect.bottom() - 2 * r.bottomLeft, 2 * r.bottomLeft, 2 * r.bottomLeft), 270,
                   -90);
    }
    path.lineTo(rect.left(), rect.top() + r.topLeft);
    if (r.topLeft > 0) {
        path.arcTo(QRectF(rect.left(), rect.top(), 2 * r.topLeft, 2 * r.topLeft), 180, -90);
    }
    path.closeSubpath();
    return path;
}

EdgeInsets shadowExtents(const QList<BoxShadow>& shadows) {
    EdgeInsets e;
    for (const BoxShadow& s : shadows) {
        const qreal reach = s.blurRadius + s.spread;
        e.left = std::max(e.left, reach - s.offset.x());
        e.right = std::max(e.right, reach + s.offset.x());
        e.top = std::max(e.top, reach - s.offset.y());
        e.bottom = std::max(e.bottom, reach + s.offset.y());
    }
    return e;
}

void paintShadow(QPainter& painter, const QRectF& box, const CornerRadii& radii, const BoxShadow& shadow) {
    if (shadow.color.alpha() == 0) {
        return;
    }
    const QRectF shape = box.adjusted(-shadow.spread, -shadow.spread, shadow.spread, shadow.spread)
                             .translated(shadow.offset);
    if (shape.isEmpty()) {
        return;
    }
    const CornerRadii grown{radii.topLeft > 0 ? radii.topLeft + shadow.spread : 0,
                            radii.topRight > 0 ? radii.topRight + shadow.spread : 0,
                            radii.bottomRight > 0 ? radii.bottomRight + shadow.spread : 0,
                            radii.bottomLeft > 0 ? radii.bottomLeft + shadow.spread : 0};
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    if (shadow.blurRadius <= 0) {
        painter.fillPath(roundedPath(shape, grown), shadow.color);
        return;
    }
    const ShadowKey key{shape.size().toSize(), grown, shadow.blurRadius, dpr, shadow.color.rgba()};
    const QString text = key.text();
    const QPointF origin =
        shape.topLeft() - QPointF(std::ceil(shadow.blurRadius), std::ceil(shadow.blurRadius));
    if (const QImage* cached = shadowCache().object(text)) {
        painter.drawImage(origin, *cached);
        return;
    }
    QImage image = renderShadow(QSizeF(key.size), grown, shadow.blurRadius, dpr, shadow.color);
    painter.drawImage(origin, image);
    const auto cost = image.sizeInBytes();
    if (cost <= shadowCache().maxCost()) {
        shadowCache().insert(text, new QImage(std::move(image)), cost);
    }
}

void paintBox(QPainter& painter, const QRectF& box, const BoxDecoration& decoration) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const BoxShadow& shadow : decoration.shadows) {
        paintShadow(painter, box, decoration.radii, shadow);
    }
    const QPainterPath outer = roundedPath(box, decoration.radii);
    if (decoration.fill.alpha() > 0) {
        painter.fillPath(outer, paperColor(decoration.fill));
    }
    const BoxBorder& b = decoration.border;
    if (!b.isNone() && b.color.alpha() > 0) {
        const QRectF inner = box.adjusted(b.left, b.top, -b.right, -b.bottom);
        const CornerRadii& r = decoration.radii;
        const CornerRadii innerRadii{std::max<qreal>(0, r.topLeft - std::max(b.left, b.top)),
                                     std::max<qreal>(0, r.topRight - std::max(b.right, b.top)),
                                     std::max<qreal>(0, r.bottomRight - std::max(b.right, b.bottom)),
                                     std::max<qreal>(0, r.bottomLeft - std::max(b.left, b.bottom))};
        painter.fillPath(outer.subtracted(roundedPath(inner, innerRadii)), paperColor(b.color));
    }
    painter.restore();
}

}  // namespace qd::framework
