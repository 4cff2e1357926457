#include "framework/ui/widgets/icons/app_icons.h"

#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

#include <array>
#include <cmath>

namespace qd::framework {

namespace {

// Drawings in a 24×24 view box: lines 2 wide with round ends, in currentColor.
const char* body(AppIcon icon) {
    switch (icon) {
        case AppIcon::smileOutline:
            return R"(<circle cx="12" cy="12" r="9" fill="none" stroke="currentColor" stroke-width="2"/>
<circle cx="8.7" cy="9.6" r="1.4" fill="currentColor"/><circle cx="15.3" cy="9.6" r="1.4" fill="currentColor"/>
<path d="M7.8 14.2 Q12 18.4 16.2 14.2" fill="none" stroke="currentColor" stroke-width="1.8" stroke-linecap="round"/>)";
        case AppIcon::close:
            return R"(<path d="M6 6 L18 18 M18 6 L6 18" stroke="currentColor" stroke-width="2.2" stroke-linecap="round"/>)";
        case AppIcon::print:
            return R"(<rect x="7" y="3" width="10" height="5" fill="none" stroke="currentColor" stroke-width="2"/>
<path d="M6 17 H4 V9.5 a1.5 1.5 0 0 1 1.5 -1.5 H18.5 a1.5 1.5 0 0 1 1.5 1.5 V17 H18" fill="none" stroke="currentColor" stroke-width="2" stroke-linejoin="round"/>
<rect x="7" y="13.5" width="10" height="7.5" fill="none" stroke="currentColor" stroke-width="2"/>
<circle cx="17" cy="11" r="1" fill="currentColor"/>)";
        case AppIcon::starRounded:
            return R"(<path d="M12 2.8 L14.7 8.6 L21 9.3 L16.3 13.6 L17.6 19.9 L12 16.7 L6.4 19.9 L7.7 13.6 L3 9.3 L9.3 8.6 Z" fill="currentColor" stroke="currentColor" stroke-width="1.6" stroke-linejoin="round"/>)";
        case AppIcon::taskDoneOutline:
            return R"(<path d="M20 11.1 V12 a8 8 0 1 1 -4.7 -7.3" fill="none" stroke="currentColor" stroke-width="2" stroke-linecap="round"/>
<path d="M8 11.5 L11.5 15 L21 5.5" fill="none" stroke="currentColor" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"/>)";
        case AppIcon::lockOpenOutline:
            return R"(<rect x="5" y="10" width="14" height="11" rx="2" fill="none" stroke="currentColor" stroke-width="2"/>
<path d="M8.5 10 V7 a3.5 3.5 0 0 1 6.8 -1.2" fill="none" stroke="currentColor" stroke-width="2" stroke-linecap="round"/>
<circle cx="12" cy="15.5" r="1.6" fill="currentColor"/>)";
        case AppIcon::deleteOutline:
            return R"(<path d="M4 6.5 H20 M9.5 6.5 V4 H14.5 V6.5" fill="none" stroke="currentColor" stroke-width="2" stroke-linejoin="round"/>
<path d="M6.5 6.5 L7.5 20 H16.5 L17.5 6.5" fill="none" stroke="currentColor" stroke-width="2" stroke-linejoin="round"/>
<path d="M10 10 V16.5 M14 10 V16.5" stroke="currentColor" stroke-width="1.8" stroke-linecap="round"/>)";
        case AppIcon::infoRounded:
            // The "i" is cut out of the filled circle so it shows the background it sits on.
            return R"(<path fill="currentColor" fill-rule="evenodd" d="M2 12 a10 10 0 1 0 20 0 a10 10 0 1 0 -20 0 Z M10.9 10.5 h2.2 v7 h-2.2 Z M10.7 7.3 a1.3 1.3 0 1 0 2.6 0 a1.3 1.3 0 1 0 -2.6 0 Z"/>)";
        case AppIcon::check:
            return R"(<path d="M5 12.5 L10 17.5 L19.5 7" fill="none" stroke="currentColor" stroke-width="2.4" stroke-linecap="round" stroke-linejoin="round"/>)";
        case AppIcon::shield:
            return R"(<path d="M12 2.8 L19.5 5.8 V11.2 C19.5 15.9 16.4 19.6 12 21.2 C7.6 19.6 4.5 15.9 4.5 11.2 V5.8 Z" fill="none" stroke="currentColor" stroke-width="2" stroke-linejoin="round"/>
<path d="M8.6 11.8 L11 14.2 L15.6 9.6" fill="none" stroke="currentColor" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"/>)";
        case AppIcon::chevronLeft:
            return R"(<path d="M15 4.5 L7.5 12 L15 19.5" fill="none" stroke="currentColor" stroke-width="2.2" stroke-linecap="round" stroke-linejoin="round"/>)";
        case AppIcon::chevronRight:
            return R"(<path d="M9 4.5 L16.5 12 L9 19.5" fill="none" stroke="currentColor" stroke-width="2.2" stroke-linecap="round" stroke-linejoin="round"/>)";
        case AppIcon::phone:
            return R"(<path d="M7 3.5 H9.6 L11 7.8 L8.9 9.3 C9.9 11.6 12.4 14.1 14.7 15.1 L16.2 13 L20.5 14.4 V17 C20.5 18.9 19.1 20.5 17.2 20.4 C10.2 19.8 4.2 13.8 3.6 6.8 C3.5 4.9 5.1 3.5 7 3.5 Z" fill="none" stroke="currentColor" stroke-width="1.9" stroke-linejoin="round"/>)";
        case AppIcon::schedule:
            return R"(<circle cx="12" cy="12" r="8.8" fill="none" stroke="currentColor" stroke-width="2"/>
<path d="M12 7 V12 L15.5 14.2" fill="none" stroke="currentColor" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"/>)";
        case AppIcon::favorite:
            return R"(<path d="M12 20.6 L10.6 19.3 C5.6 14.8 2.5 12 2.5 8.5 C2.5 5.7 4.7 3.5 7.5 3.5 C9.1 3.5 10.8 4.3 12 5.6 C13.2 4.3 14.9 3.5 16.5 3.5 C19.3 3.5 21.5 5.7 21.5 8.5 C21.5 12 18.4 14.8 13.4 19.3 Z" fill="currentColor"/>)";
        case AppIcon::edit:
            return R"(<path d="M4 20 H8 L18.8 9.2 a1.4 1.4 0 0 0 0 -2 L16.8 5.2 a1.4 1.4 0 0 0 -2 0 L4 16 Z" fill="none" stroke="currentColor" stroke-width="2" stroke-linejoin="round"/>
<path d="M13 7 L17 11" stroke="currentColor" stroke-width="2"/>)";
        case AppIcon::code:
            return R"(<path d="M8.5 6.5 L3 12 L8.5 17.5 M15.5 6.5 L21 12 L15.5 17.5" fill="none" stroke="currentColor" stroke-width="2.2" stroke-linecap="round" stroke-linejoin="round"/>)";
        case AppIcon::refresh:
            return R"(<path d="M19.6 14.5 A8 8 0 1 1 17.7 6.4" fill="none" stroke="currentColor" stroke-width="2" stroke-linecap="round"/>
<path d="M19.5 3.5 V8.2 H14.8" fill="none" stroke="currentColor" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"/>)";
        case AppIcon::sync:
            return R"(<path d="M4.5 12 A7.5 7.5 0 0 1 17.8 7.2 M19.5 12 A7.5 7.5 0 0 1 6.2 16.8" fill="none" stroke="currentColor" stroke-width="2" stroke-linecap="round"/>
<path d="M18.6 3.4 V7.8 H14.2 M5.4 20.6 V16.2 H9.8" fill="none" stroke="currentColor" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"/>)";
        case AppIcon::swapHoriz:
            return R"(<path d="M4 8.5 H19 M15.5 5 L19 8.5 L15.5 12 M20 15.5 H5 M8.5 12 L5 15.5 L8.5 19" fill="none" stroke="currentColor" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"/>)";
        case AppIcon::key:
            return R"(<circle cx="7.5" cy="16.5" r="4" fill="none" stroke="currentColor" stroke-width="2"/>
<path d="M10.4 13.6 L19.5 4.5 M16.2 7.8 L18.7 10.3 M13.8 10.2 L15.8 12.2" fill="none" stroke="currentColor" stroke-width="2" stroke-linecap="round"/>)";
        case AppIcon::logout:
            return R"(<path d="M10 4 H6 a1.5 1.5 0 0 0 -1.5 1.5 V18.5 A1.5 1.5 0 0 0 6 20 H10" fill="none" stroke="currentColor" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"/>
<path d="M10 12 H20 M16.5 8.5 L20 12 L16.5 15.5" fill="none" stroke="currentColor" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"/>)";
        case AppIcon::copy:
            return R"(<rect x="8.5" y="8.5" width="11.5" height="11.5" rx="2" fill="none" stroke="currentColor" stroke-width="2"/>
<path d="M15.5 8.5 V5.5 A1.5 1.5 0 0 0 14 4 H5.5 A1.5 1.5 0 0 0 4 5.5 V14 A1.5 1.5 0 0 0 5.5 15.5 H8.5" fill="none" stroke="currentColor" stroke-width="2" stroke-linejoin="round"/>)";
        case AppIcon::imageOutline:
            return R"(<rect x="3.5" y="4.5" width="17" height="15" rx="2" fill="none" stroke="currentColor" stroke-width="2"/>
<path d="M6.5 16.5 L10.5 11.5 L13.5 15 L15.5 12.5 L18 16.5 Z" fill="currentColor"/><circle cx="15.5" cy="8.8" r="1.5" fill="currentColor"/>)";
        case AppIcon::brokenImage:
            return R"(<path d="M3.5 12 V6.5 a2 2 0 0 1 2 -2 H18.5 a2 2 0 0 1 2 2 V11 L17 14 L13.5 10.5 L10 14 L7 11 Z" fill="none" stroke="currentColor" stroke-width="2" stroke-linejoin="round"/>
<path d="M3.5 16 L7 12.8 L10 16 L13.5 12.5 L17 16 L20.5 13 V17.5 a2 2 0 0 1 -2 2 H5.5 a2 2 0 0 1 -2 -2 Z" fill="none" stroke="currentColor" stroke-width="2" stroke-linejoin="round"/>)";
        case AppIcon::lightbulbOutline:
            return R"(<path d="M9 17.5 V15.6 a6.5 6.5 0 1 1 6 0 V17.5 Z" fill="none" stroke="currentColor" stroke-width="2" stroke-linejoin="round"/>
<path d="M9.5 20.8 H14.5" stroke="currentColor" stroke-width="2" stroke-linecap="round"/>)";
        case AppIcon::warningRounded:
            return R"(<path fill="currentColor" fill-rule="evenodd" d="M10.3 3.9 a2 2 0 0 1 3.4 0 L21.4 17.6 a2 2 0 0 1 -1.7 3 H4.3 a2 2 0 0 1 -1.7 -3 Z M11 9 h2 v5.5 h-2 Z M11 16.3 h2 v2 h-2 Z"/>)";
        case AppIcon::priorityHigh:
            return R"(<path d="M12 4.5 V14" stroke="currentColor" stroke-width="3" stroke-linecap="round"/><circle cx="12" cy="19.2" r="1.8" fill="currentColor"/>)";
        case AppIcon::infoOutline:
            return R"(<circle cx="12" cy="12" r="9" fill="none" stroke="currentColor" stroke-width="2"/>
<path d="M12 11 V16.5" stroke="currentColor" stroke-width="2" stroke-linecap="round"/><circle cx="12" cy="7.8" r="1.2" fill="currentColor"/>)";
    }
    return "";
}

constexpr std::array kIcons{
    AppIconInfo{AppIcon::smileOutline, "smileOutline"},
    AppIconInfo{AppIcon::close, "close"},
    AppIconInfo{AppIcon::print, "print"},
    AppIconInfo{AppIcon::starRounded, "starRounded"},
    AppIconInfo{AppIcon::taskDoneOutline, "taskDoneOutline"},
    AppIconInfo{AppIcon::lockOpenOutline, "lockOpenOutline"},
    AppIconInfo{AppIcon::deleteOutline, "deleteOutline"},
    AppIconInfo{AppIcon::infoRounded, "infoRounded"},
    AppIconInfo{AppIcon::check, "check"},
    AppIconInfo{AppIcon::shield, "shield"},
    AppIconInfo{AppIcon::chevronLeft, "chevronLeft"},
    AppIconInfo{AppIcon::chevronRight, "chevronRight"},
    AppIconInfo{AppIcon::phone, "phone"},
    AppIconInfo{AppIcon::schedule, "schedule"},
    AppIconInfo{AppIcon::favorite, "favorite"},
    AppIconInfo{AppIcon::edit, "edit"},
    AppIconInfo{AppIcon::code, "code"},
    AppIconInfo{AppIcon::refresh, "refresh"},
    AppIconInfo{AppIcon::sync, "sync"},
    AppIconInfo{AppIcon::swapHoriz, "swapHoriz"},
    AppIconInfo{AppIcon::key, "key"},
    AppIconInfo{AppIcon::logout, "logout"},
    AppIconInfo{AppIcon::copy, "copy"},
    AppIconInfo{AppIcon::imageOutline, "imageOutline"},
    AppIconInfo{AppIcon::brokenImage, "brokenImage"},
    AppIconInfo{AppIcon::lightbulbOutline, "lightbulbOutline"},
    AppIconInfo{AppIcon::warningRounded, "warningRounded"},
    AppIconInfo{AppIcon::priorityHigh, "priorityHigh"},
    AppIconInfo{AppIcon::infoOutline, "infoOutline"},
};

QByteArray readSvgFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

// Draws `svg` over `size` device pixels, then gives every drawn pixel `color` (keeping the
// drawing's coverage as alpha, times the colour's own alpha).
QPixmap renderTinted(const QByteArray& svg, QSize size, const QColor* color) {
    QSvgRenderer renderer(svg);
    if (!renderer.isValid() || size.isEmpty()) {
        return {};
    }
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    if (color != nullptr) {
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(pixmap.rect(), *color);
    }
    return pixmap;
}

// One drawing in one colour. Rendered pixmaps are shared through QPixmapCache, keyed by the
// drawing's name, the colour, the mode and the size in device pixels.
class TintedSvgEngine : public QIconEngine {
public:
    TintedSvgEngine(QString key, QByteArray svg, const QColor& color)
        : key_(std::move(key)), svg_(std::move(svg)), color_(color) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const qreal ratio = painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, scaled(rect.size(), ratio, mode, state));
    }
    // `size` in device pixels, as QIcon asks for it.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        QColor color = color_;
        if (mode == QIcon::Disabled) {
            color.setAlphaF(color.alphaF() * 0.38F);
        }
        const QString cacheKey = QStringLiteral("qd-icon|%1|%2|%3x%4")
                                     .arg(key_)
                                     .arg(color.rgba(), 8, 16)
                                     .arg(size.width())
                                     .arg(size.height());
        QPixmap pm;
        if (!QPixmapCache::find(cacheKey, &pm)) {
            pm = renderTinted(svg_, size, &color);
            QPixmapCache::insert(cacheKey, pm);
        }
        return pm;
    }
    // `size` in logical pixels at `ratio` device pixels each.
    QPixmap scaled(const QSize& size, qreal ratio, QIcon::Mode mode, QIcon::State state) {
        QPixmap pm = pixmap((QSizeF(size) * ratio).toSize(), mode, state);
        pm.setDevicePixelRatio(ratio);
        return pm;
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine* clone() const override { return new TintedSvgEngine(key_, svg_, color_); }
    QString key() const override { return QStringLiteral("qd-tinted-svg"); }

private:
    QString key_;
    QByteArray svg_;
    QColor color_;
};

}  // namespace

std::span<const AppIconInfo> appIconList() {
    return kIcons;
}

QByteArray appIconSvg(AppIcon icon) {
    QByteArray svg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" width="24" height="24">)";
    svg += body(icon);
    svg += "</svg>";
    return svg;
}

QIcon appIcon(AppIcon icon, const QColor& color) {
    return QIcon(new TintedSvgEngine(QStringLiteral("app:%1").arg(int(icon)), appIconSvg(icon), color));
}

QPixmap appIconPixmap(AppIcon icon, qreal size, const QColor& color, qreal devicePixelRatio) {
    const int px = int(std::ceil(size));
    return TintedSvgEngine(QStringLiteral("app:%1").arg(int(icon)), appIconSvg(icon), color)
        .scaled(QSize(px, px), devicePixelRatio, QIcon::Normal, QIcon::Off);
}

QString materialIconPath(const QString& name) {
    return QStringLiteral(":/assets/icons/material/%1.svg").arg(name);
}

QIcon svgIcon(const QString& path, const QColor& color) {
    QByteArray svg = readSvgFile(path);
    if (svg.isEmpty() || !QSvgRenderer(svg).isValid()) {
        return {};
    }
    return QIcon(new TintedSvgEngine(QStringLiteral("file:") + path, std::move(svg), color));
}

QPixmap tintedIcon(const QString& path, QSize size, const QColor& color, qreal devicePixelRatio) {
    QByteArray svg = readSvgFile(path);
    if (svg.isEmpty() || !QSvgRenderer(svg).isValid()) {
        return {};
    }
    return TintedSvgEngine(QStringLiteral("file:") + path, std::move(svg), color)
        .scaled(size, devicePixelRatio, QIcon::Normal, QIcon::Off);
}

QPixmap renderSvg(const QString& path, QSize size, qreal devicePixelRatio) {
    QPixmap pixmap = renderTinted(readSvgFile(path), (QSizeF(size) * devicePixelRatio).toSize(), nullptr);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

}  // namespace qd::framework
