#include "framework/ui/widgets/lists/text_avatar.h"

#include "framework/ui/theme/color_ops.h"
#include "framework/ui/widgets/box/box_painter.h"
#include "framework/utils/text_to_color.h"
#include "framework/ui/widgets/text/text_label.h"

#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace qd::framework {

namespace {

constexpr qreal kSize = 48;
constexpr int kDurationMs = 200;

qreal radiusOf(TextAvatar::Shape shape) {
    switch (shape) {
    case TextAvatar::Shape::circle:
        return 24;
    case TextAvatar::Shape::rectangle:
        return 6;
    case TextAvatar::Shape::none:
        break;
    }
    return 0;
}

QColor colorOf(const QString& text) {
    return withAlpha(TextToColor::toColor(text), 0.4);
}

bool onlyCommonIdeographs(const QString& text) {
    if (text.isEmpty()) {
        return false;
    }
    for (const QChar c : text) {
        if (c.unicode() < 0x4E00 || c.unicode() > 0x9FA5) {
            return false;
        }
    }
    return true;
}

}  // namespace

TextAvatar::TextAvatar(const QString& text, Shape shape, QWidget* parent)
    : QWidget(parent),
      text_(text),
      shape_(shape),
      color_(colorOf(text)),
      radius_(radiusOf(shape)),
      animation_(new QVariantAnimation(this)) {
    setFixedSize(int(kSize), int(kSize));
    animation_->setDuration(kDurationMs);
    setToolTip(text);
}

QString TextAvatar::initials(const QString& text) {
    if (onlyCommonIdeographs(text)) {
        return text.size() == 3 ? text.right(2) : text;
    }
    // An empty name shows no letters.
    return text.left(1);
}

QColor TextAvatar::backgroundColor() const { return colorOf(text_); }

void TextAvatar::setText(const QString& text) {
    if (text_ == text) {
        return;
    }
    text_ = text;
    setToolTip(text);
    animateTo(colorOf(text), radius_);
}

void TextAvatar::setShape(Shape shape) {
    if (shape_ == shape) {
        return;
    }
    shape_ = shape;
    animateTo(color_, radiusOf(shape));
}

void TextAvatar::animateTo(const QColor& color, qreal radius) {
    animation_->stop();
    animation_->disconnect(this);
    const QColor fromColor = color_;
    const qreal fromRadius = radius_;
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    connect(animation_, &QVariantAnimation::valueChanged, this,
            [this, fromColor, fromRadius, color, radius](const QVariant& v) {
                const double t = v.toDouble();
                color_ = lerpColor(fromColor, color, t);
                radius_ = fromRadius + (radius - fromRadius) * t;
                update();
            });
    if (isVisible()) {
        animation_->start();
    } else {
        color_ = color;
        radius_ = radius;
        update();
    }
}

void TextAvatar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(roundedPath(QRectF(rect()), CornerRadii::all(radius_)), color_);
    // Inner space 48 / (2π) on every side keeps the letters inside the circle.
    const qreal inset = kSize / (2 * M_PI);
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    painter.setFont(TextStyle{{}, 16, 700, Qt::white}.applyTo(font()));
    painter.setPen(Qt::white);
    painter.setClipRect(box);
    painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, letters());
}

}  // namespace qd::framework
