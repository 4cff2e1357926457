#include "widgets/markdown/md_objects.h"

#include "framework/ui/theme/theme.h"
#include "framework/ui/theme/theme_style_sheet.h"
#include "framework/ui/widgets/icons/app_icons.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <limits>

namespace qd::widgets {

namespace {

constexpr qreal kBulletSize = 4;
constexpr qreal kBulletBefore = 8;
constexpr qreal kBulletAfter = 12;
constexpr qreal kNumberGap = 6;
constexpr qreal kBoxGap = 5;
constexpr qreal kBoxSize = 18;

}  // namespace

QSizeF RuleObject::size(qreal availableWidth) {
    return {std::max<qreal>(0, availableWidth), padding_.top() + padding_.bottom() + thickness_};
}

void RuleObject::paint(QPainter& painter, const QRectF& rect) {
    const qreal lineWidth = rect.width() - padding_.left() - padding_.right();
    if (lineWidth <= 0 || thickness_ <= 0) {
        return;
    }
    painter.fillRect(
        QRectF(rect.left() + padding_.left(), rect.top() + padding_.top(), lineWidth, thickness_), color_);
}

MarkerObject::MarkerObject(Kind kind, QColor color, QString label, MdTextStyle style, bool checked)
    : kind_(kind), color_(color), label_(std::move(label)), style_(std::move(style)), checked_(checked) {}

qreal MarkerObject::width() const {
    switch (kind_) {
        case Kind::Bullet:
            return kBulletBefore + kBulletSize + kBulletAfter;
        case Kind::Number:
            return kNumberGap + QFontMetricsF(style_.font()).horizontalAdvance(label_) + kNumberGap;
        case Kind::Check:
        case Kind::Radio:
            return kBoxGap + kBoxSize + kBoxGap;
    }
    return 0;
}

QSizeF MarkerObject::size(qreal) {
    if (kind_ == Kind::Number) {
        return {width(), QFontMetricsF(style_.font()).height()};
    }
    return {width(), kind_ == Kind::Bullet ? kBulletSize : kBoxSize};
}

qreal MarkerObject::baseline() const {
    return kind_ == Kind::Number ? QFontMetricsF(style_.font()).ascent() : -1;
}

void MarkerObject::paint(QPainter& painter, const QRectF& rect) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    switch (kind_) {
        case Kind::Bullet:
            painter.setPen(Qt::NoPen);
            painter.setBrush(color_);
            painter.drawEllipse(QRectF(rect.left() + kBulletBefore, rect.center().y() - kBulletSize / 2,
                                       kBulletSize, kBulletSize));
            break;
        case Kind::Number:
            painter.setFont(style_.font());
            painter.setPen(style_.color);
            painter.drawText(QPointF(rect.left() + kNumberGap, rect.top() + baseline()), label_);
            break;
        case Kind::Check:
        case Kind::Radio: {
            const QRectF box(rect.left() + kBoxGap + 2, rect.top() + 2, kBoxSize - 4, kBoxSize - 4);
            const QColor accent = framework::currentTheme().colorScheme.primary;
            const QColor outline = framework::currentTheme().colorScheme.onSurfaceVariant;
            if (kind_ == Kind::Check) {
                painter.setPen(checked_ ? Qt::NoPen : QPen(outline, 2));
                painter.setBrush(checked_ ? QBrush(accent) : Qt::NoBrush);
                painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 2, 2);
                if (checked_) {
                    painter.drawPixmap(
                        box.toAlignedRect(),
                        framework::appIconPixmap(framework::AppIcon::check, box.width(),
                                                 framework::currentTheme().colorScheme.onPrimary,
                                                 painter.device()->devicePixelRatioF()));
                }
            } else {
                painter.setPen(QPen(checked_ ? accent : outline, 2));
                painter.setBrush(Qt::NoBrush);
                painter.drawEllipse(box.adjusted(1, 1, -1, -1));
                if (checked_) {
                    painter.setPen(Qt::NoPen);
                    painter.setBrush(accent);
                    painter.drawEllipse(box.center(), 3.5, 3.5);
                }
            }
            break;
        }
    }
    painter.restore();
}

QString MarkerObject::copyText() const {
    switch (kind_) {
        case Kind::Bullet:
            return QStringLiteral("- ");
        case Kind::Number:
            return label_ + QLatin1Char(' ');
        case Kind::Check:
            return checked_ ? QStringLiteral("[x] ") : QStringLiteral("[ ] ");
        case Kind::Radio:
            return checked_ ? QStringLiteral("(x) ") : QStringLiteral("( ) ");
    }
    return {};
}

void BadgeObject::paint(QPainter& painter, const QRectF& rect) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle = rect.adjusted(2, 2, -2, -2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill_);
    painter.drawEllipse(circle);
    QFont font = painter.font();
    font.setPixelSize(14);
    // Scaled down until the number fits inside the circle.
    while (font.pixelSize() > 6 && QFontMetricsF(font).horizontalAdvance(number_) > circle.width() - 4) {
        font.setPixelSize(font.pixelSize() - 1);
    }
    painter.setFont(font);
    painter.setPen(text_);
    painter.drawText(circle, Qt::AlignCenter, number_);
    painter.restore();
}

void IconObject::paint(QPainter& painter, const QRectF& rect) {
    painter.drawPixmap(rect.topLeft(), framework::appIconPixmap(framework::AppIcon(icon_), size_, color_,
                                                                painter.device()->devicePixelRatioF()));
}

QSizeF placeholderSize(qreal maxWidth, qreal maxHeight) {
    const bool w = std::isfinite(maxWidth);
    const bool h = std::isfinite(maxHeight);
    if (w && h) {
        return {maxWidth, maxHeight};
    }
    if (!w && !h) {
        return {80, 80};
    }
    const qreal side = w ? maxWidth : maxHeight;
    return {side, side};
}

void paintPlaceholder(QPainter& painter, const QRectF& rect, bool loading, qreal progress) {
    const framework::ColorScheme& s = framework::currentTheme().colorScheme;
    const QColor icon = s.onSurfaceVariant.isValid() ? s.onSurfaceVariant : s.onSurface;
    const QColor background = s.surfaceContainerHighest.isValid() ? s.surfaceContainerHighest : s.surface;
    const QColor border = s.outline.isValid() ? s.outline : s.onSurface;
    painter.save();
    painter.fillRect(rect, background);
    painter.setPen(QPen(border, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect);
    if (loading) {
        painter.fillRect(
            QRectF(rect.left(), rect.bottom() - 5, std::clamp(progress, 0.0, 1.0) * rect.width(), 5), icon);
    }
    const qreal glyph = std::min({rect.width(), rect.height(), qreal(35)});
    const QRectF at(rect.center().x() - glyph / 2, rect.center().y() - glyph / 2, glyph, glyph);
    painter.drawPixmap(
        at.topLeft(),
        framework::appIconPixmap(loading ? framework::AppIcon::imageOutline : framework::AppIcon::brokenImage,
                                 glyph, icon, painter.device()->devicePixelRatioF()));
    painter.restore();
}

}  // namespace qd::widgets
