#pragma once

#include <QColor>
#include <QString>

namespace qd::framework {

// A stable opaque colour for a text (lettered avatars), the same on every call and machine.
struct TextToColor {
    // 0xFF903647 for "abc".
    static quint32 toIntColor(const QString& text);
    static QColor toColor(const QString& text) { return QColor::fromRgba(toIntColor(text)); }
};

}  // namespace qd::framework
