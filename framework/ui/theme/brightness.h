#pragma once

namespace qd::framework {

// Which of the two themes a value belongs to.
enum class Brightness { Light, Dark };

}  // namespace qd::framework
