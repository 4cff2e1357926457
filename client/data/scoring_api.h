#pragma once

#include "framework/data/api/base_api.h"

namespace qd::client {

// The REST client of expert scoring. Its operations come with the scoring benches; the stores
// only hold it through the repository.
class ScoringApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;
};

}  // namespace qd::client
