#pragma once

#include "framework/ui/pages/page.h"

#include <QAbstractAnimation>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>


namespace qd::framework {

// A stack of pages in one area of a window: the top page's screen fills it; pushing and popping
// run the pages' transitions. Screens under the top are hidden (kept when the page maintains state).
class PageStack : public QWidget {
    Q_OBJECT

public:
    explicit PageStack(QWidget* parent = nullptr);
    ~PageStack() override;

    void push(std::unique_ptr<Page> page);
    // Pops the top page when it can be popped; false otherwise (or when it is the only one).
    bool pop();
    int depth() const { return int(pages_.size()); }
    Page* top() const { return pages_.empty() ? nullptr : pages_.back().get(); }
    // The transition running now, if any (tests step it with setCurrentTime).
    QAbstractAnimation* runningTransition() const { return transition_; }

signals:
    void transitionFinished();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void finishTransition();

    std::vector<std::unique_ptr<Page>> pages_;
    std::unique_ptr<Page> leaving_;
    QPointer<QAbstractAnimation> transition_;
};

}  // namespace qd::framework
