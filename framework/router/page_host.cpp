#include "framework/router/page_host.h"

#include <QWidget>

namespace qd::framework {

namespace {

QPointer<QWidget>& currentHost() {
    static QPointer<QWidget> host;
    return host;
}

}  // namespace

QWidget* pageHost() {
    return currentHost();
}

PageHostScope::PageHostScope(QWidget* host) : previous_(currentHost()) {
    currentHost() = host;
}

PageHostScope::~PageHostScope() {
    currentHost() = previous_;
}

}  // namespace qd::framework
