#include "framework/core/clock.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace qd::framework {

TimerHandle& TimerHandle::operator=(TimerHandle&& other) noexcept {
    if (this != &other) {
        cancel();
        timer_ = std::move(other.timer_);
    }
    return *this;
}

TimerHandle::~TimerHandle() {
    cancel();
}

void TimerHandle::cancel() {
    if (timer_) {
        // Release the member before cancelling: the cancel may run inside the timer's own callback,
        // which may in turn reassign this handle.
        auto timer = std::move(timer_);
        timer->cancel();
    }
}

bool TimerHandle::isActive() const {
    return timer_ && timer_->isActive();
}

Clock::~Clock() = default;

QDateTime Clock::now() const {
    return QDateTime::fromMSecsSinceEpoch(nowMs());
}

namespace {

class QtTimer final : public TimerHandle::Timer {
public:
    QtTimer(int ms, bool repeating, QObject* context, std::function<void()> fn)
        : timer_(new QTimer), context_(context), hasContext_(context != nullptr) {
        timer_->setSingleShot(!repeating);
        timer_->setInterval(std::max(ms, 0));
        // The slot checks the context itself rather than using it as the connection's receiver, so
        // the callback stays on the creating thread whatever thread the context lives in.
        QObject::connect(timer_, &QTimer::timeout, timer_,
                         [timer = timer_, context = context_, hasContext = hasContext_, fn = std::move(fn)] {
                             if (hasContext && !context) {
                                 timer->stop();
                                 return;
                             }
                             fn();
                         });
        timer_->start();
    }

    ~QtTimer() override { cancel(); }

    void cancel() override {
        if (timer_) {
            timer_->stop();
            // The handle may be dropped inside the timer's own timeout: disconnecting releases the
            // callback's captures once it returns, and deleteLater avoids deleting a sender mid-signal.
            timer_->disconnect();
            if (QCoreApplication::closingDown() || QCoreApplication::instance() == nullptr) {
                // No timeout can be running any more, and posting a deferred delete while the
                // application clears its undelivered events would wait on a lock it holds.
                delete timer_.data();
            } else {
                timer_->deleteLater();
            }
            timer_ = nullptr;
        }
    }

    bool isActive() const override { return timer_ && timer_->isActive() && (!hasContext_ || context_); }

private:
    QPointer<QTimer> timer_;
    QPointer<QObject> context_;
    bool hasContext_;
};

class SystemClock final : public Clock {
public:
    qint64 nowMs() const override { return QDateTime::currentMSecsSinceEpoch(); }

    TimerHandle callAfter(int ms, QObject* context, std::function<void()> fn) override {
        return TimerHandle(std::make_unique<QtTimer>(ms, false, context, std::move(fn)));
    }

    TimerHandle callEvery(int ms, QObject* context, std::function<void()> fn) override {
        return TimerHandle(std::make_unique<QtTimer>(ms, true, context, std::move(fn)));
    }
};

// Resumes the awaiting coroutine from a one-shot timer; the timer's handle lives in the coroutine
// frame, so it stays alive exactly as long as the wait.
class SleepAwaiter {
public:
    SleepAwaiter(Clock& clock, int ms) : clock_(clock), ms_(ms) {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiter) {
        timer_ = clock_.callAfter(ms_, nullptr, [waiter] { waiter.resume(); });
    }
    void await_resume() const noexcept {}

private:
    Clock& clock_;
    int ms_;
    TimerHandle timer_;
};

}  // namespace

Clock& Clock::system() {
    static SystemClock clock;
    return clock;
}

// The clock is only used before the first suspension, so taking it by reference is safe here.
QCoro::Task<> sleepFor(Clock& clock, int ms) {
    co_await SleepAwaiter(clock, ms);
}

}  // namespace qd::framework
