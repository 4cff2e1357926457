#pragma once

#include "client/network/network_environment.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace qd::framework {
class Clock;
class SharedPreferenceHelper;
}  // namespace qd::framework

namespace qd::client {

// One button of the switch dialog: its text and the environment it switches to, none for a button
// that only closes the dialog.
struct NetworkSwitchButton {
    QString label;
    std::optional<NetworkEnvironment> target;
    // Pause between the stored choice and the end of the process.
    int exitDelayMs = 0;

    bool operator==(const NetworkSwitchButton&) const = default;
};

// What the switch dialog offers in one environment.
struct NetworkSwitchPrompt {
    QString title;
    QString message;
    NetworkSwitchButton confirm;
    NetworkSwitchButton cancel;

    static NetworkSwitchPrompt forEnvironment(NetworkEnvironment current);
};

// Stores a new environment choice and ends the process; the next start applies it. Nothing is
// refreshed in this process.
class NetworkSwitch {
public:
    // `exitProcess` ends the process with the code given; `clock` times the pause before it. Both
    // must outlive a running switchTo().
    NetworkSwitch(std::shared_ptr<framework::SharedPreferenceHelper> preferences, framework::Clock& clock,
                  std::function<void(int)> exitProcess);

    // Sets the two flags in Config, stores "is_internal" and then "is_internal_demo", waiting for
    // each, waits `exitDelayMs`, then exits with code 0. The demonstration is not a target: it is
    // chosen only on the login screen.
    static QCoro::Task<> switchTo(NetworkSwitch self, NetworkEnvironment target, int exitDelayMs);

    // Runs the button's action; a button without a target does nothing.
    QCoro::Task<> press(const NetworkSwitchButton& button) const;

private:
    std::shared_ptr<framework::SharedPreferenceHelper> preferences_;
    framework::Clock* clock_;
    std::function<void(int)> exitProcess_;
};

}  // namespace qd::client
