#include "plat/services/connectivity.h"

namespace qd::plat {

bool Connectivity::isOnline() const {
    const auto kinds = current();
    for (auto kind : kinds) {
        if (kind != ConnectivityKind::None) {
            return true;
        }
    }
    return false;
}

}  // namespace qd::plat
