#include "framework/core/completion.h"

#include <QCoreApplication>
#include <QTimer>

#include <utility>

namespace qd::framework {

void Completion::complete(const QVariant& value) {
    if (done_) {
        return;
    }
    done_ = true;
    value_ = value;
    for (std::coroutine_handle<> waiter : std::exchange(waiters_, {})) {
        QTimer::singleShot(0, QCoreApplication::instance(), [waiter] { waiter.resume(); });
    }
}

}  // namespace qd::framework
