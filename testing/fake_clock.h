#pragma once

#include "framework/core/clock.h"

#include <memory>

namespace qd::test {

// A clock that only moves when the test says so. Wall time (nowMs) and timer time are kept apart,
// as on a real system: setNowMs() changes the wall clock without firing or moving any timer, while
// advance() moves both and fires what falls due.
class FakeClock : public framework::Clock {
public:
    // 2024-01-15 09:00:00 UTC: a fixed, unremarkable start so that tests are reproducible.
    static constexpr qint64 kDefaultStartMs = 1705309200000;

    explicit FakeClock(qint64 startMs = kDefaultStartMs);
    ~FakeClock() override;

    qint64 nowMs() const override;
    void setNowMs(qint64 ms);

    // Moves time forward by `ms`, firing every timer that falls due in time order (ties in the
    // order they were scheduled). Repeating timers fire as often as they fall due; timers scheduled
    // by callbacks fire too when they fall due within the window. While a callback runs, nowMs() is
    // that timer's due time; afterwards it is the end of the window.
    void advance(qint64 ms);

    // Timers that may still fire.
    int pendingTimers() const;

    [[nodiscard]] framework::TimerHandle callAfter(int ms, QObject* context,
                                                   std::function<void()> fn) override;
    [[nodiscard]] framework::TimerHandle callEvery(int ms, QObject* context,
                                                   std::function<void()> fn) override;

    struct State;

private:
    framework::TimerHandle schedule(int ms, bool repeating, QObject* context, std::function<void()> fn);

    std::shared_ptr<State> state_;
};

}  // namespace qd::test
