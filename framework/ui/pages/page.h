#pragma once

#include <QPointer>
#include <QWidget>

class QAbstractAnimation;

namespace qd::framework {

// A page of the router: a screen plus how it comes and goes. Pages are shown by a `PageStack`.
class Page {
public:
    explicit Page(QWidget* screen) : screen_(screen) {}
    virtual ~Page() = default;
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    QWidget* screen() const { return screen_; }

    bool maintainState = true;
    bool opaque = true;
    bool fullscreenDialog = false;
    bool barrierDismissible = false;
    bool canPop = true;
    bool allowSnapshotting = true;

    virtual int transitionDurationMs() const = 0;
    virtual int reverseTransitionDurationMs() const { return transitionDurationMs(); }
    // Animations that bring the screen in over `stage` and take it out again; the stack owns and
    // runs them. The screen already has the stage's full geometry when they start.
    virtual QAbstractAnimation* enterAnimation(QWidget* stage) = 0;
    virtual QAbstractAnimation* exitAnimation(QWidget* stage) = 0;

private:
    QPointer<QWidget> screen_;
};

// The page of a few routes: the screen slides in from the right edge (one full width to its place),
// linearly, in 150 ms, and back out the same way when popped.
class MaterialSlidePage : public Page {
public:
    explicit MaterialSlidePage(QWidget* child);

    int transitionDurationMs() const override { return 150; }
    QAbstractAnimation* enterAnimation(QWidget* stage) override;
    QAbstractAnimation* exitAnimation(QWidget* stage) override;
};

// The page of most routes: the standard transition (the screen zooms in from slightly smaller
// while it fades in, drawn from a snapshot) in 300 ms.
class MaterialPageWrapper : public Page {
public:
    explicit MaterialPageWrapper(QWidget* child);

    int transitionDurationMs() const override { return 300; }
    QAbstractAnimation* enterAnimation(QWidget* stage) override;
    QAbstractAnimation* exitAnimation(QWidget* stage) override;
};

}  // namespace qd::framework
