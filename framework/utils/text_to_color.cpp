#include "framework/utils/text_to_color.h"

namespace qd::framework {

namespace {

// The last two characters of `value` in decimal, padded on the left with `pad`.
QString pair(qint64 value, QChar pad) {
    return QString::number(value).rightJustified(2, pad).right(2);
}

}  // namespace

quint32 TextToColor::toIntColor(const QString& text) {
    qint64 hash = 919;
    const int shift = text.size() <= 5 ? 4 : 2;
    for (const QChar unit : text) {
        hash += static_cast<qint64>(unit.unicode()) << shift;
    }
    const qint64 red = (hash & 0xFF0000) >> 8;
    const qint64 green = (hash & 0xFF00) >> 4;
    const qint64 blue = hash & 0xFF;
    // The decimal digits are read back as hexadecimal digits: always a valid colour.
    const QString digits = pair(red, u'9') + pair(green, u'8') + pair(blue, u'9');
    return 0xFF000000u | digits.toUInt(nullptr, 16);
}

}  // namespace qd::framework
