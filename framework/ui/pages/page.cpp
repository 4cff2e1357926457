#include "framework/ui/pages/page.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QVariantAnimation>

namespace qd::framework {

namespace {

// Draws a snapshot of a screen scaled about its centre and faded, while the real screen waits.
class SnapshotView : public QWidget {
public:
    SnapshotView(const QPixmap& snapshot, QWidget* stage) : QWidget(stage), snapshot_(snapshot) {
        setGeometry(stage->rect());
        setAttribute(Qt::WA_TransparentForMouseEvents);
        show();
        raise();
    }
    void setProgress(qreal scale, qreal opacity) {
        scale_ = scale;
        opacity_ = opacity;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setOpacity(opacity_);
        const QSizeF size = QSizeF(rect().size()) * scale_;
        const QRectF target(QPointF(width() - size.width(), height() - size.height()) / 2, size);
        painter.drawPixmap(target, snapshot_, QRectF(snapshot_.rect()));
    }

private:
    QPixmap snapshot_;
    qreal scale_ = 1;
    qreal opacity_ = 1;
};

QAbstractAnimation* slide(QWidget* screen, QWidget* stage, int from, int to, int ms) {
    auto* animation = new QPropertyAnimation(screen, "pos");
    animation->setStartValue(QPoint(from, 0));
    animation->setEndValue(QPoint(to, 0));
    animation->setDuration(ms);
    animation->setEasingCurve(QEasingCurve::Linear);
    Q_UNUSED(stage);
    return animation;
}

QAbstractAnimation* zoom(QWidget* screen, QWidget* stage, bool entering, int ms) {
    auto* animation = new QVariantAnimation;
    animation->setDuration(ms);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    const QPixmap snapshot = screen->grab();
    auto* view = new SnapshotView(snapshot, stage);
    screen->hide();
    QObject::connect(animation, &QVariantAnimation::valueChanged, view, [view, entering](const QVariant& v) {
        const qreal t = v.toReal();
        view->setProgress(entering ? 0.85 + 0.15 * t : 1.0 + 0.1 * t, entering ? t : 1.0 - t);
    });
    QPointer<QWidget> guard(screen);
    QObject::connect(animation, &QAbstractAnimation::finished, view, [view, guard, entering] {
        if (guard && entering) {
            guard->show();
        }
        view->deleteLater();
    });
    QObject::connect(animation, &QObject::destroyed, view, &QObject::deleteLater);
    view->setProgress(entering ? 0.85 : 1.0, entering ? 0.0 : 1.0);
    return animation;
}

}  // namespace

MaterialSlidePage::MaterialSlidePage(QWidget* child) : Page(child) {}

QAbstractAnimation* MaterialSlidePage::enterAnimation(QWidget* stage) {
    return slide(screen(), stage, stage->width(), 0, transitionDurationMs());
}

QAbstractAnimation* MaterialSlidePage::exitAnimation(QWidget* stage) {
    return slide(screen(), stage, 0, stage->width(), reverseTransitionDurationMs());
}

MaterialPageWrapper::MaterialPageWrapper(QWidget* child) : Page(child) {}

QAbstractAnimation* MaterialPageWrapper::enterAnimation(QWidget* stage) {
    return zoom(screen(), stage, true, transitionDurationMs());
}

QAbstractAnimation* MaterialPageWrapper::exitAnimation(QWidget* stage) {
    return zoom(screen(), stage, false, reverseTransitionDurationMs());
}

}  // namespace qd::framework
