#include "framework/core/reaction.h"

namespace qd::framework {

Reaction::Reaction(std::initializer_list<const ObservableBase*> sources, std::function<void()> effect)
    : subscription_(observe(sources, nullptr, std::move(effect))), active_(true) {}

void Reaction::dispose() {
    subscription_.disconnect();
    active_ = false;
}

ThrottledCheck::ThrottledCheck(Clock& clock, int delayMs,
                               std::initializer_list<const ObservableBase*> sources)
    : clock_(clock), delayMs_(delayMs), subscription_(observe(sources, nullptr, [this] { onChange(); })) {}

ThrottledCheck::~ThrottledCheck() = default;

void ThrottledCheck::dispose() {
    subscription_.disconnect();
    timer_.cancel();
}

void ThrottledCheck::onChange() {
    // A fired one-shot timer is no longer active, so changes made by the check itself schedule the next.
    if (!timer_.isActive()) {
        timer_ = clock_.callAfter(delayMs_, nullptr, [this] { check(); });
    }
}

}  // namespace qd::framework
