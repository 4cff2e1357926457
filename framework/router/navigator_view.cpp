#include "framework/router/navigator_view.h"

#include <QPropertyAnimation>
#include <QResizeEvent>

namespace qd::framework {

NavigatorView::NavigatorView(int slideDurationMs, QWidget* parent)
    : QWidget(parent), slideDurationMs_(slideDurationMs) {}

void NavigatorView::finishAnimation() {
    if (animation_) {
        // Jumping to the end runs the finish handler, which settles the pages.
        animation_->setCurrentTime(animation_->totalDuration());
    }
}

void NavigatorView::showPage(QWidget* page, PageTransition transition) {
    finishAnimation();
    QWidget* previous = current_;
    if (page->parentWidget() != this) {
        page->setParent(this);
    }
    current_ = page;
    page->setGeometry(rect());
    page->show();
    page->raise();
    if (previous == nullptr || previous == page) {
        return;
    }
    if (transition != PageTransition::Slide) {
        previous->hide();
        return;
    }
    auto* slide = new QPropertyAnimation(page, "pos", this);
    slide->setDuration(slideDurationMs_);
    slide->setStartValue(QPoint(width(), 0));
    slide->setEndValue(QPoint(0, 0));
    slide->setEasingCurve(QEasingCurve::OutCubic);
    page->move(width(), 0);
    QPointer<QWidget> hidden = previous;
    QPointer<QWidget> shown = page;
    connect(slide, &QPropertyAnimation::finished, this, [this, hidden, shown] {
        if (hidden && hidden != current_) {
            hidden->hide();
        }
        if (shown) {
            shown->move(0, 0);
        }
    });
    animation_ = slide;
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void NavigatorView::closePage(QWidget* leaving, QWidget* revealed, PageTransition transition) {
    finishAnimation();
    current_ = revealed;
    if (revealed != nullptr) {
        if (revealed->parentWidget() != this) {
            revealed->setParent(this);
        }
        revealed->setGeometry(rect());
        revealed->show();
    }
    if (leaving == nullptr) {
        return;
    }
    if (transition != PageTransition::Slide || revealed == nullptr) {
        discardPage(leaving);
        return;
    }
    leaving->raise();
    auto* slide = new QPropertyAnimation(leaving, "pos", this);
    slide->setDuration(slideDurationMs_);
    slide->setStartValue(QPoint(0, 0));
    slide->setEndValue(QPoint(width(), 0));
    slide->setEasingCurve(QEasingCurve::InCubic);
    QPointer<QWidget> gone = leaving;
    connect(slide, &QPropertyAnimation::finished, this, [this, gone] {
        if (gone) {
            discardPage(gone);
        }
    });
    animation_ = slide;
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void NavigatorView::discardPage(QWidget* page) {
    if (page == nullptr) {
        return;
    }
    if (page == current_) {
        current_ = nullptr;
    }
    page->hide();
    page->deleteLater();
}

void NavigatorView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    for (QObject* child : children()) {
        auto* page = qobject_cast<QWidget*>(child);
        if (page != nullptr && !page->isWindow()) {
            page->resize(event->size());
            if (!animation_ || animation_->targetObject() != page) {
                page->move(0, 0);
            }
        }
    }
}

}  // namespace qd::framework
