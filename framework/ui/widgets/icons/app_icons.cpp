#include "framework/ui/widgets/icons/app_icons.h"

#include <QIconEngine>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

namespace qd::framework {

namespace {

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
    case AppIcon::contentCopy:
        return R"(<rect x="8.5" y="8" width="11" height="13" rx="1.8" fill="none" stroke="currentColor" stroke-width="2"/>
<path d="M5.5 16 V5 a2 2 0 0 1 2 -2 H15" fill="none" stroke="currentColor" stroke-width="2" stroke-linecap="round"/>)";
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

class AppIconEngine : public QIconEngine {
public:
    AppIconEngine(AppIcon icon, const QColor& color) : icon_(icon), color_(color) {}
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        QColor c = color_;
        if (mode == QIcon::Disabled) {
            c.setAlphaF(c.alphaF() * 0.38F);
        }
        QSvgRenderer renderer(appIconSvg(icon_).replace("currentColor", c.name(QColor::HexRgb).toLatin1()));
        painter->save();
        painter->setOpacity(painter->opacity() * c.alphaF());
        renderer.render(painter, QRectF(rect));
        painter->restore();
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        QPixmap pm((QSizeF(size) * scale).toSize());
        pm.fill(Qt::transparent);
        {
            QPainter p(&pm);
            p.setRenderHint(QPainter::Antialiasing);
            paint(&p, QRect(QPoint(0, 0), pm.size()), mode, state);
        }
        pm.setDevicePixelRatio(scale);
        return pm;
    }
    QIconEngine* clone() const override { return new AppIconEngine(icon_, color_); }

private:
    AppIcon icon_;
    QColor color_;
};

}  // namespace

QByteArray appIconSvg(AppIcon icon) {
    QByteArray svg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" width="24" height="24">)";
    svg += body(icon);
    svg += "</svg>";
    return svg;
}

QPixmap appIconPixmap(AppIcon icon, qreal size, const QColor& color, qreal devicePixelRatio) {
    const int px = int(std::ceil(size));
    return AppIconEngine(icon, color).scaledPixmap(QSize(px, px), QIcon::Normal, QIcon::Off, devicePixelRatio);
}

QIcon appIcon(AppIcon icon, const QColor& color) { return QIcon(new AppIconEngine(icon, color)); }

}  // namespace qd::framework
