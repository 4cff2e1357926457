#pragma once

#include <memory>

namespace qd::framework {

class GateNet;

// The websocket side's repository: constructed with the gate net for the service wiring; it keeps
// nothing else and offers no operations.
class WssRepository {
public:
    explicit WssRepository(std::shared_ptr<GateNet> gateNet) : gateNet_(std::move(gateNet)) {}

private:
    std::shared_ptr<GateNet> gateNet_;
};

}  // namespace qd::framework
