#pragma once

#include "framework/core/locator.h"

#include <memory>

namespace qd::client {

// The locator's instance of T when it is registered and ready, else null: for screens that work
// with fewer services in tests and before an area is wired.
template <class T>
std::shared_ptr<T> optionalService(const framework::Locator& locator = framework::Locator::instance()) {
    return locator.isReady<T>() ? locator.get<T>() : nullptr;
}

}  // namespace qd::client
