#include "framework/ui/widgets/backdrops/background_glow.h"

#include "framework/ui/theme/theme_style_sheet.h"

#include <QEvent>
#include <QGraphicsBlurEffect>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QPainter>

namespace qd::framework {

namespace {

QColor groundColor() {
    const ColorScheme& scheme = currentTheme().colorScheme;
    return scheme.brightness == Brightness::Dark ? scheme.surface : QColor(0xFFEAF1FF);
}

}  // namespace

void paintSoftDisc(QPainter& painter, const QColor& color, double alpha, const QRectF& box) {
    QColor fill = color;
    fill.setAlphaF(alpha);
    painter.setBrush(fill);
    painter.drawEllipse(box);
}

BackgroundGlow::BackgroundGlow(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BackgroundGlow::resizeEvent(QResizeEvent* event) {
    cache_ = QImage();
    QWidget::resizeEvent(event);
}

void BackgroundGlow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) {
        cache_ = QImage();
        update();
    }
    QWidget::changeEvent(event);
}

void BackgroundGlow::paintEvent(QPaintEvent*) {
    if (cache_.size() != size() && !size().isEmpty()) {
        const double w = width();
        const double h = height();
        const QColor ground = groundColor();
        QImage discs(size(), QImage::Format_ARGB32_Premultiplied);
        discs.fill(ground);
        {
            QPainter painter(&discs);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            const QColor main(0xFF438AFF);
            paintSoftDisc(painter, main, 60 / 255.0, QRectF(-0.2 * w, -0.2 * h, 0.6 * w, 0.6 * w));
            paintSoftDisc(painter, QColor(0xFF7DB5FF), 40 / 255.0,
                          QRectF(w + 0.25 * w - 0.7 * w, 0.3 * h, 0.7 * w, 0.7 * w));
            paintSoftDisc(painter, main, 30 / 255.0,
                          QRectF(0.2 * w, h + 0.3 * h - 0.8 * w, 0.8 * w, 0.8 * w));
        }
        // Blur through a scene: Qt has no public image blur.
        QGraphicsScene scene;
        auto* item = scene.addPixmap(QPixmap::fromImage(discs));
        auto* blur = new QGraphicsBlurEffect;
        blur->setBlurRadius(60);
        item->setGraphicsEffect(blur);
        cache_ = QImage(size(), QImage::Format_ARGB32_Premultiplied);
        cache_.fill(ground);
        QPainter painter(&cache_);
        scene.render(&painter, QRectF(cache_.rect()), QRectF(0, 0, w, h));
    }
    QPainter painter(this);
    painter.drawImage(0, 0, cache_);
}

}  // namespace qd::framework
