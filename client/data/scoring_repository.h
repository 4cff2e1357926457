#pragma once

#include <memory>
#include <utility>

namespace qd::client {

class ScoringApi;

// The scoring store's way to the scoring client.
class ScoringRepository {
public:
    explicit ScoringRepository(std::shared_ptr<ScoringApi> api) : api_(std::move(api)) {}

    const std::shared_ptr<ScoringApi>& api() const { return api_; }

private:
    std::shared_ptr<ScoringApi> api_;
};

}  // namespace qd::client
