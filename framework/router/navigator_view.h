#pragma once

#include "framework/router/route.h"

#include <QPointer>
#include <QPropertyAnimation>
#include <QWidget>

namespace qd::framework {

// The widget of one navigator: its pages stacked on top of each other, the current one visible
// and filling the view. Slide transitions move the incoming page in from the right edge, or the
// leaving page out to it, over `slideDurationMs`.
class NavigatorView final : public QWidget {
    Q_OBJECT

public:
    explicit NavigatorView(int slideDurationMs, QWidget* parent = nullptr);

    QWidget* current() const { return current_; }
    // The slide running now, or null.
    QPropertyAnimation* animation() const { return animation_; }

    // Makes `page` the visible page; the view takes ownership of it. The previous page is hidden
    // (after the slide, for PageTransition::Slide) but kept.
    void showPage(QWidget* page, PageTransition transition);
    // Shows `revealed` (already a page of this view, or null) and removes `leaving`, sliding it
    // out first for PageTransition::Slide.
    void closePage(QWidget* leaving, QWidget* revealed, PageTransition transition);
    // Removes a page that is not shown; it is deleted from the event loop.
    void discardPage(QWidget* page);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void finishAnimation();

    int slideDurationMs_;
    QPointer<QWidget> current_;
    QPointer<QPropertyAnimation> animation_;
};

}  // namespace qd::framework
