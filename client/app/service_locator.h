#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

namespace qd::framework {
class Clock;
}
namespace qd::plat {
class PluginRegistry;
}

namespace qd::client {

// Registers every process-wide service of the application in the service locator, in one fixed
// order (see setupLocator()), and sets up and takes down the services of the signed-in account.
class ServiceLocator {
public:
    ServiceLocator() = delete;

    // Runs setupLocator() once per process. `platform` and `clock` must outlive the locator.
    static QCoro::Task<> bootstrap(plat::PluginRegistry& platform, framework::Clock& clock);

    // Builds the account's services after a login. An account still set up is taken down first,
    // so at most one account is set up at a time, whichever way the previous one was left.
    static QCoro::Task<> postLogin(QString accountId);
    // Takes the account's services down; does nothing unless an account is set up.
    static QCoro::Task<> teardownAccount();

    static bool isAccountReady();
    // The id given to the last completed postLogin() while the account is set up; empty otherwise.
    static QString accountId();

    // Forgets the account state (tests and the end of the process; registrations stay).
    static void resetAccountState();
};

// The registration order of the whole application, in one list. Every entry's inputs are
// registered before it. Ends with the provider API keys. Runs once per process.
QCoro::Task<> setupLocator(plat::PluginRegistry& platform, framework::Clock& clock);

}  // namespace qd::client
