#pragma once

namespace qd::framework {

// Registered beside the preference helpers and looked up by the internal-patients screen; it
// holds nothing and offers nothing yet.
class ClinicalSettingsHelper {};

}  // namespace qd::framework
