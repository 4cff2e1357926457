#pragma once

#include "framework/core/observable.h"

namespace qd::test {

// Counts the notifications of one observable field while it lives.
class ChangeCounter {
public:
    explicit ChangeCounter(const framework::ObservableBase& field)
        : subscription_(framework::observe(field, nullptr, [this] { ++count; })) {}

    int count = 0;

private:
    framework::Subscription subscription_;
};

}  // namespace qd::test
