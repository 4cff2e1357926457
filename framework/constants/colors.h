#pragma once

#include <QColor>

namespace qd::framework {

// Tasks not done: Material red 500 (#F44336) with alpha 200.
inline constexpr QColor unDoneColor{0xF4, 0x43, 0x36, 200};

}  // namespace qd::framework
