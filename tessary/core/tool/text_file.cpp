#include "tessary/core/tool/text_file.h"

#include <QFile>

#include <cstring>

namespace qd::tessary::text_file {

bool isValidUtf8(const char* data, qsizetype size) {
    const auto* s = reinterpret_cast<const unsigned char*>(data);
    qsizetype i = 0;
    while (i < size) {
        // Plain ASCII goes eight bytes at a time.
        while (i + 8 <= size) {
            quint64 word;
            std::memcpy(&word, s + i, 8);
            if (word & 0x8080808080808080ULL) {
                break;
            }
            i += 8;
        }
        if (i >= size) {
            break;
        }
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra;
        quint32 min;
        quint32 code;
        if ((c & 0xE0) == 0xC0) {
            extra = 1, min = 0x80, code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, min = 0x800, code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, min = 0x10000, code = c & 0x07;
        } else {
            return false;
        }
        if (i + extra >= size) {
            return false;
        }
        for (int k = 1; k <= extra; ++k) {
            const unsigned char next = s[i + k];
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3F);
        }
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

std::optional<QByteArray> readBytes(const QString& path, qint64 maxBytes, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return std::nullopt;
    }
    if (file.size() > maxBytes) {
        *error = QStringLiteral("File too large (%1 bytes; the limit is %2)").arg(file.size()).arg(maxBytes);
        return std::nullopt;
    }
    // Sized by the file, not by the cap: a buffer of the cap's size for every small file costs far
    // more than the read itself. A file that grows meanwhile is read on, up to the cap.
    QByteArray data = file.read(qMin(file.size(), maxBytes) + 1);
    while (data.size() <= maxBytes && !file.atEnd()) {
        const QByteArray more = file.read(qMin<qint64>(1 << 16, maxBytes + 1 - data.size()));
        if (more.isEmpty()) {
            break;
        }
        data += more;
    }
    if (data.size() > maxBytes) {
        *error = QStringLiteral("File too large (the limit is %1 bytes)").arg(maxBytes);
        return std::nullopt;
    }
    if (file.error() != QFile::NoError) {
        *error = file.errorString();
        return std::nullopt;
    }
    return data;
}

std::optional<QString> readUtf8(const QString& path, qint64 maxBytes, QString* error) {
    std::optional<QByteArray> data = readBytes(path, maxBytes, error);
    if (!data) {
        return std::nullopt;
    }
    if (!isValidUtf8(data->constData(), data->size())) {
        *error = QStringLiteral("File is not valid UTF-8 text");
        return std::nullopt;
    }
    return QString::fromUtf8(*data);
}

}  // namespace qd::tessary::text_file
