#pragma once

#include <functional>

namespace qd::test {

// Runs the event loop until `done` holds or `timeoutMs` has passed; returns whether `done` holds.
// Kept free of any test framework so that peers and tools can use it too.
bool waitUntil(const std::function<bool()>& done, int timeoutMs);

}  // namespace qd::test
