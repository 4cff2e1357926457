#pragma once

#include <qcoro/qcorotask.h>

namespace qd::framework {
class Clock;
class Locator;
}  // namespace qd::framework

namespace qd::client {

// The web-tool settings (search key from the provider key storage), the process-wide to-do list
// and tool manager (on the global permission store's rules), the
// permission confirmation every tool manager asks through, and the sandbox manager. After the
// agent stores and the provider layer.
void registerSandboxServices(framework::Locator& locator, framework::Clock& clock);

// The account's open conversations go with it: every sandbox is disposed (a running turn is
// stopped first). The manager stays for the next account.
QCoro::Task<> clearAccountSandboxes(framework::Locator& locator);

}  // namespace qd::client
