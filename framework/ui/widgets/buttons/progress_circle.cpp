#include "framework/ui/widgets/buttons/progress_circle.h"

#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace qd::framework {

ProgressCircle::ProgressCircle(qreal diameter, QWidget* parent)
    : QWidget(parent), diameter_(diameter), spin_(new QVariantAnimation(this)) {
    spin_->setStartValue(0.0);
    spin_->setEndValue(1.0);
    spin_->setDuration(1400);
    spin_->setLoopCount(-1);
    connect(spin_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ProgressCircle::setColor(const QColor& color) {
    color_ = color;
    update();
}

void ProgressCircle::setStrokeWidth(qreal width) {
    strokeWidth_ = width;
    update();
}

QSize ProgressCircle::sizeHint() const {
    const int d = int(std::ceil(diameter_));
    return {d, d};
}

bool ProgressCircle::isSpinning() const { return spin_->state() == QAbstractAnimation::Running; }

void ProgressCircle::showEvent(QShowEvent*) { spin_->start(); }

void ProgressCircle::hideEvent(QHideEvent*) { spin_->stop(); }

void ProgressCircle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal t = spin_->currentValue().toDouble();
    const QColor color = color_.value_or(palette().color(QPalette::Highlight));
    QPen pen(color, strokeWidth_, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    const qreal inset = strokeWidth_ / 2;
    const QRectF r = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    // The arc grows and shrinks while it turns.
    const qreal sweep = 30 + 240 * (0.5 - 0.5 * std::cos(t * 2 * M_PI));
    const qreal start = -t * 720;
    painter.drawArc(r, int(start * 16), int(-sweep * 16));
}

}  // namespace qd::framework
