#pragma once

namespace qd::models {

// Registered beside the four studio clients for the studio pages that look the family up by one
// name; it has no calls of its own.
class StudioApi {};

}  // namespace qd::models
