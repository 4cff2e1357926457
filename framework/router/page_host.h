#pragma once

#include <QPointer>

class QWidget;

namespace qd::framework {

// The navigator view that the page being built will be shown in, while the router builds it; null
// outside a build or when the router has no view for the page yet. A page built as that view's
// child is styled once. A page built without a parent is styled again when it moves into the view:
// every child with a style sheet of its own re-polishes its whole subtree there.
QWidget* pageHost();

// Names the page host for as long as it lives; the one before comes back after it.
class PageHostScope {
public:
    explicit PageHostScope(QWidget* host);
    ~PageHostScope();
    PageHostScope(const PageHostScope&) = delete;
    PageHostScope& operator=(const PageHostScope&) = delete;

private:
    QPointer<QWidget> previous_;
};

}  // namespace qd::framework
