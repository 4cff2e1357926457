#pragma once

namespace qd::framework {

// Registered by the service wiring for completeness; it has no members and nothing uses it.
class RestClient {};

}  // namespace qd::framework
