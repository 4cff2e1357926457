#include "testing/fake_clock.h"

#include <QPointer>

#include <algorithm>
#include <map>

namespace qd::test {

namespace {

struct FakeTimer {
    qint64 dueMs = 0;  // on the timer time line
    quint64 order = 0;
    int intervalMs = 0;
    bool repeating = false;
    bool hasContext = false;
    QPointer<QObject> context;
    std::function<void()> fn;

    bool contextGone() const { return hasContext && !context; }
};

}  // namespace

struct FakeClock::State {
    qint64 timerNowMs = 0;  // timer time line; never moves backwards
    qint64 wallOffsetMs = 0;
    quint64 nextId = 1;
    quint64 nextOrder = 1;
    std::map<quint64, std::shared_ptr<FakeTimer>> timers;

    // The earliest timer due at or before `limitMs`, dropping timers whose context died.
    std::map<quint64, std::shared_ptr<FakeTimer>>::iterator nextDue(qint64 limitMs) {
        auto best = timers.end();
        for (auto it = timers.begin(); it != timers.end();) {
            if (it->second->contextGone()) {
                it = timers.erase(it);
                continue;
            }
            const auto& t = *it->second;
            if (t.dueMs <= limitMs &&
                (best == timers.end() ||
                 std::pair(t.dueMs, t.order) < std::pair(best->second->dueMs, best->second->order))) {
                best = it;
            }
            ++it;
        }
        return best;
    }
};

namespace {

class FakeTimerRef final : public framework::TimerHandle::Timer {
public:
    FakeTimerRef(std::weak_ptr<FakeClock::State> state, quint64 id) : state_(std::move(state)), id_(id) {}

    void cancel() override {
        if (auto state = state_.lock()) {
            state->timers.erase(id_);
        }
    }

    bool isActive() const override {
        auto state = state_.lock();
        if (!state) {
            return false;
        }
        auto it = state->timers.find(id_);
        return it != state->timers.end() && !it->second->contextGone();
    }

private:
    std::weak_ptr<FakeClock::State> state_;
    quint64 id_;
};

}  // namespace

FakeClock::FakeClock(qint64 startMs) : state_(std::make_shared<State>()) {
    state_->wallOffsetMs = startMs;
}

FakeClock::~FakeClock() = default;

qint64 FakeClock::nowMs() const {
    return state_->timerNowMs + state_->wallOffsetMs;
}

void FakeClock::setNowMs(qint64 ms) {
    state_->wallOffsetMs = ms - state_->timerNowMs;
}

void FakeClock::advance(qint64 ms) {
    // Keep the state alive even if a callback destroys this clock.
    auto state = state_;
    const qint64 endMs = state->timerNowMs + std::max<qint64>(ms, 0);
    for (auto it = state->nextDue(endMs); it != state->timers.end(); it = state->nextDue(endMs)) {
        // Hold the timer while its callback runs: the callback may cancel it.
        std::shared_ptr<FakeTimer> timer = it->second;
        state->timerNowMs = std::max(state->timerNowMs, timer->dueMs);
        if (timer->repeating) {
            timer->dueMs += timer->intervalMs;
            timer->order = state->nextOrder++;
        } else {
            state->timers.erase(it);
        }
        timer->fn();
    }
    // A nested advance() from a callback may already have gone further.
    state->timerNowMs = std::max(state->timerNowMs, endMs);
}

int FakeClock::pendingTimers() const {
    return int(std::count_if(state_->timers.begin(), state_->timers.end(),
                             [](const auto& entry) { return !entry.second->contextGone(); }));
}

framework::TimerHandle FakeClock::callAfter(int ms, QObject* context, std::function<void()> fn) {
    return schedule(ms, false, context, std::move(fn));
}

framework::TimerHandle FakeClock::callEvery(int ms, QObject* context, std::function<void()> fn) {
    return schedule(ms, true, context, std::move(fn));
}

framework::TimerHandle FakeClock::schedule(int ms, bool repeating, QObject* context,
                                           std::function<void()> fn) {
    auto timer = std::make_shared<FakeTimer>();
    // A repeating timer needs a positive period, or advance() would never finish.
    timer->intervalMs = repeating ? std::max(ms, 1) : std::max(ms, 0);
    timer->dueMs = state_->timerNowMs + timer->intervalMs;
    timer->order = state_->nextOrder++;
    timer->repeating = repeating;
    timer->hasContext = context != nullptr;
    timer->context = context;
    timer->fn = std::move(fn);
    const quint64 id = state_->nextId++;
    state_->timers.emplace(id, std::move(timer));
    return framework::TimerHandle(std::make_unique<FakeTimerRef>(state_, id));
}

}  // namespace qd::test
