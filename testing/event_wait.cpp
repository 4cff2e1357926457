#include "testing/event_wait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>

namespace qd::test {

namespace {
// Short enough that a waiting test reacts promptly, long enough not to spin a core.
constexpr qint64 kPollMs = 5;
}  // namespace

bool waitUntil(const std::function<bool()>& done, int timeoutMs) {
    QDeadlineTimer deadline(std::max(0, timeoutMs));
    while (!done()) {
        if (deadline.hasExpired()) {
            return done();
        }
        QEventLoop loop;
        QTimer::singleShot(std::clamp<qint64>(deadline.remainingTime(), 0, kPollMs), &loop,
                           &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

}  // namespace qd::test
