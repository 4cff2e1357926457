#pragma once

#include <QColor>
#include <QString>

namespace qd::framework {

// Stand-in until the utilities land.
struct TextToColor {
    static qint64 toIntColor(const QString& text) {
        qint64 h = 919;
        const int s = text.size() <= 5 ? 4 : 2;
        for (const QChar c : text) {
            h += qint64(c.unicode()) << s;
        }
        const qint64 r = (h & 0xFF0000) >> 8;
        const qint64 g = (h & 0xFF00) >> 4;
        const qint64 b = h & 0xFF;
        auto pair = [](qint64 v, QChar pad) { return QString::number(v).rightJustified(2, pad).right(2); };
        bool ok = false;
        const qint64 v = (QStringLiteral("FF") + pair(r, u'9') + pair(g, u'8') + pair(b, u'9')).toLongLong(&ok, 16);
        return ok ? v : 0xFF999999;
    }
    static QColor toColor(const QString& text) { return QColor::fromRgba(QRgb(toIntColor(text))); }
};

}  // namespace qd::framework
