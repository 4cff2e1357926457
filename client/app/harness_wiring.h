#pragma once

#include <qcoro/qcorotask.h>

namespace qd::framework {
class Locator;
}

namespace qd::client {

// The account's harness services around login: registers the sync service (over the registered
// resource registry), the harness store, the shipped-suite bootstrap and the multi-language sync;
// awaits the shipped suite of the current edition (a failure is logged "Bundled Harness bootstrap
// failed: ..."); then starts, without waiting, the store's sync of the current edition and the
// one-request sync of the other editions, whose namespaces are reloaded unless they failed.
QCoro::Task<> setUpHarness(framework::Locator& locator);
// Unregisters the four (the bootstrap first); syncs still running finish on their own.
void tearDownHarness(framework::Locator& locator);

}  // namespace qd::client
