#include "framework/ui/pages/page_stack.h"

#include <QAbstractAnimation>

namespace qd::framework {

PageStack::PageStack(QWidget* parent) : QWidget(parent) {}

PageStack::~PageStack() {
    if (transition_) {
        transition_->stop();
        delete transition_;
    }
}

void PageStack::push(std::unique_ptr<Page> page) {
    finishTransition();
    QWidget* screen = page->screen();
    screen->setParent(this);
    screen->setGeometry(rect());
    screen->show();
    screen->raise();
    Page* below = top();
    pages_.push_back(std::move(page));
    if (below == nullptr) {
        return;
    }
    QAbstractAnimation* animation = pages_.back()->enterAnimation(this);
    transition_ = animation;
    QPointer<QWidget> belowScreen(below->screen());
    connect(animation, &QAbstractAnimation::finished, this, [this, belowScreen] {
        if (belowScreen) {
            belowScreen->setVisible(false);
        }
        emit transitionFinished();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

bool PageStack::pop() {
    if (pages_.size() < 2 || !pages_.back()->canPop) {
        return false;
    }
    finishTransition();
    leaving_ = std::move(pages_.back());
    pages_.pop_back();
    if (QWidget* below = top()->screen()) {
        below->setGeometry(rect());
        below->show();
        below->lower();
    }
    QAbstractAnimation* animation = leaving_->exitAnimation(this);
    transition_ = animation;
    connect(animation, &QAbstractAnimation::finished, this, [this] {
        if (leaving_ && leaving_->screen()) {
            leaving_->screen()->deleteLater();
        }
        leaving_.reset();
        emit transitionFinished();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    return true;
}

void PageStack::finishTransition() {
    if (transition_) {
        transition_->setCurrentTime(transition_->totalDuration());
        transition_->stop();
    }
}

void PageStack::resizeEvent(QResizeEvent*) {
    for (const auto& page : pages_) {
        if (page->screen()) {
            page->screen()->resize(size());
        }
    }
}

}  // namespace qd::framework
