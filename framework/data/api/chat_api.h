#pragma once

#include "framework/data/api/base_api.h"

namespace qd::framework {

// Registered with the other API clients; it has no operations.
class ChatApi : public BaseAPI {
public:
    using BaseAPI::BaseAPI;
};

}  // namespace qd::framework
