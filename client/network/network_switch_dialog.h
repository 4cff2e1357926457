#pragma once

#include "client/network/network_switch.h"

class QWidget;

namespace qd::client {

// The confirm dialog for switching environment, for the current environment in Config. Returns the
// button pressed, none when the dialog was closed otherwise. The chosen action runs after the
// dialog has closed; a switch ends the process.
std::optional<NetworkSwitchButton> showNetworkSwitchDialog(QWidget* parent,
                                                           const NetworkSwitch& networkSwitch);

}  // namespace qd::client
