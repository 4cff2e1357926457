#pragma once

#include <QColor>

namespace qd::framework {

// The toolkit's named colours that the common views use directly.
namespace Palette {
inline QColor white() { return QColor::fromRgba(0xFFFFFFFF); }
inline QColor black() { return QColor::fromRgba(0xFF000000); }
inline QColor blackAlpha(int alpha) { return QColor(0, 0, 0, alpha); }
inline QColor black87() { return QColor(0, 0, 0, 221); }
inline QColor black54() { return QColor(0, 0, 0, 138); }
inline QColor black38() { return QColor(0, 0, 0, 97); }
inline QColor grey() { return QColor::fromRgba(0xFF9E9E9E); }
inline QColor grey50() { return QColor::fromRgba(0xFFFAFAFA); }
inline QColor grey100() { return QColor::fromRgba(0xFFF5F5F5); }
inline QColor grey200() { return QColor::fromRgba(0xFFEEEEEE); }
inline QColor grey600() { return QColor::fromRgba(0xFF757575); }
inline QColor red() { return QColor::fromRgba(0xFFF44336); }
inline QColor green() { return QColor::fromRgba(0xFF4CAF50); }
inline QColor blue() { return QColor::fromRgba(0xFF2196F3); }
inline QColor orange() { return QColor::fromRgba(0xFFFF9800); }
inline QColor orangeAccent() { return QColor::fromRgba(0xFFFFAB40); }
inline QColor lightBlueAccent() { return QColor::fromRgba(0xFF40C4FF); }
inline QColor blueAccent() { return QColor::fromRgba(0xFF448AFF); }
}  // namespace Palette

}  // namespace qd::framework
