#pragma once

#include "framework/core/clock.h"
#include "framework/core/observable.h"

#include <concepts>
#include <functional>
#include <initializer_list>

namespace qd::framework {

// Runs an effect after every change of any of its sources, until disposed or destroyed. It does
// not run at creation.
class Reaction {
public:
    Reaction() = default;
    Reaction(std::initializer_list<const ObservableBase*> sources, std::function<void()> effect);

    void dispose();
    bool isActive() const { return active_; }

private:
    Subscription subscription_;
    bool active_ = false;
};

// The scheduling half of DelayedReaction, independent of the tracked type.
class ThrottledCheck {
public:
    ThrottledCheck(Clock& clock, int delayMs, std::initializer_list<const ObservableBase*> sources);
    ThrottledCheck(const ThrottledCheck&) = delete;
    ThrottledCheck& operator=(const ThrottledCheck&) = delete;
    virtual ~ThrottledCheck();

    // Stops watching and drops a pending check.
    void dispose();
    bool isCheckPending() const { return timer_.isActive(); }

protected:
    // Runs once per scheduled check; changes made inside it schedule the next one.
    virtual void check() = 0;

private:
    void onChange();

    Clock& clock_;
    int delayMs_;
    Subscription subscription_;
    TimerHandle timer_;
};

// The throttled reaction of the stores: the first change schedules one check after the delay
// (further changes meanwhile do not move it), and the effect runs only when the tracked value
// then differs from the value seen at the previous check. Non-movable: the pending check refers
// to this object; destroying it cancels the check.
template <std::equality_comparable T>
class DelayedReaction : public ThrottledCheck {
public:
    DelayedReaction(Clock& clock, int delayMs, std::initializer_list<const ObservableBase*> sources,
                    std::function<T()> track, std::function<void(const T&)> effect)
        : ThrottledCheck(clock, delayMs, sources),
          track_(std::move(track)),
          effect_(std::move(effect)),
          lastSeen_(track_()) {}

    // Tracks one field.
    DelayedReaction(Clock& clock, int delayMs, const Observable<T>& source,
                    std::function<void(const T&)> effect)
        : DelayedReaction(
              clock, delayMs, {&source}, [&source] { return source.get(); }, std::move(effect)) {}

protected:
    void check() override {
        T current = track_();
        if (current == lastSeen_) {
            return;
        }
        lastSeen_ = current;
        // May destroy this reaction (e.g. by destroying its store): nothing follows it.
        effect_(current);
    }

private:
    std::function<T()> track_;
    std::function<void(const T&)> effect_;
    T lastSeen_;
};

}  // namespace qd::framework
