#pragma once

#include <QDateTime>
#include <QObject>

#include <qcoro/qcorotask.h>

#include <coroutine>
#include <functional>
#include <memory>

namespace qd::framework {

// Owns one timer of a Clock. Move-only; the timer is cancelled when the handle is destroyed, so a
// handle that is dropped on the floor never fires. Destroying or cancelling a handle from inside
// its own callback is allowed.
class TimerHandle {
public:
    // The clock-specific side of one timer.
    class Timer {
    public:
        virtual ~Timer() = default;
        virtual void cancel() = 0;
        virtual bool isActive() const = 0;
    };

    TimerHandle() noexcept = default;
    explicit TimerHandle(std::unique_ptr<Timer> timer) noexcept : timer_(std::move(timer)) {}
    TimerHandle(TimerHandle&& other) noexcept = default;
    TimerHandle& operator=(TimerHandle&& other) noexcept;
    TimerHandle(const TimerHandle&) = delete;
    TimerHandle& operator=(const TimerHandle&) = delete;
    ~TimerHandle();

    void cancel();
    // True while the timer may still fire: not cancelled, not fired (one-shot) and its context alive.
    bool isActive() const;

private:
    std::unique_ptr<Timer> timer_;
};

// The one source of time and timers, injected so that tests drive pulses, heartbeats and daily
// runs with a fake clock instead of sleeping. Timers fire on the event loop of the thread that
// created them. When `context` is non-null, the callback never runs after the context is destroyed.
class Clock {
public:
    virtual ~Clock();

    // Milliseconds since the Unix epoch (wall time).
    virtual qint64 nowMs() const = 0;
    // nowMs() as local time.
    QDateTime now() const;

    [[nodiscard]] virtual TimerHandle callAfter(int ms, QObject* context, std::function<void()> fn) = 0;
    [[nodiscard]] virtual TimerHandle callEvery(int ms, QObject* context, std::function<void()> fn) = 0;

    // Real time with QTimer-based timers.
    static Clock& system();
};

// Suspends the caller for `ms` on `clock`. The clock must outlive the wait; if it dies first the
// caller is never resumed.
QCoro::Task<> sleepFor(Clock& clock, int ms);

}  // namespace qd::framework
