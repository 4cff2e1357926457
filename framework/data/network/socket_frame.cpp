#include "framework/data/network/socket_frame.h"

#include "framework/core/json_parse.h"
#include "framework/core/utf8_bytes.h"

#include <QtEndian>

#include <cstring>
#include <limits>

namespace qd::framework {

namespace {

qint32 readInt32(const char* at) {
    return qFromBigEndian<qint32>(at);
}

}  // namespace

QByteArray OutgoingFrame::encode(int node, qint32 nodeIP, qint32 cmd, QByteArrayView utf8Body) {
    if (node < std::numeric_limits<qint8>::min() || node > std::numeric_limits<qint8>::max()) {
        throw SocketFrameError(QStringLiteral("node %1 does not fit the frame's node byte").arg(node));
    }
    if (utf8Body.size() > std::numeric_limits<qint32>::max() - kHeaderSize) {
        throw SocketFrameError(QStringLiteral("body of %1 bytes does not fit a frame (node %2, cmd %3)")
                                   .arg(utf8Body.size())
                                   .arg(node)
                                   .arg(cmd));
    }
    QByteArray frame(kHeaderSize + utf8Body.size(), Qt::Uninitialized);
    char* p = frame.data();
    p[0] = char(qint8(node));
    qToBigEndian<qint32>(nodeIP, p + 1);
    qToBigEndian<qint32>(cmd, p + 5);
    p[9] = char(kTypeJson);
    qToBigEndian<qint32>(qint32(utf8Body.size()), p + 10);
    if (!utf8Body.isEmpty()) {
        std::memcpy(p + kHeaderSize, utf8Body.data(), size_t(utf8Body.size()));
    }
    return frame;
}

IncomingFrame IncomingFrame::decode(QByteArrayView bytes, qsizetype maxBodySize) {
    using Header = IncomingFrameHeader;
    if (bytes.size() < Header::kErrorSize) {
        throw SocketFrameError(QStringLiteral("truncated frame: %1 bytes, a header needs at least %2")
                                   .arg(bytes.size())
                                   .arg(Header::kErrorSize));
    }
    const char* p = bytes.data();
    IncomingFrame frame;
    frame.header.node = readInt32(p);
    frame.header.cmd = readInt32(p + 4);
    frame.header.nodeIP = readInt32(p + 8);
    frame.header.error = readInt32(p + 12);
    if (frame.header.isError()) {
        return frame;
    }
    const QString where = QStringLiteral("node %1, cmd %2").arg(frame.header.node).arg(frame.header.cmd);
    if (bytes.size() < Header::kSize) {
        throw SocketFrameError(QStringLiteral("truncated frame (%1): %2 bytes, the header needs %3")
                                   .arg(where)
                                   .arg(bytes.size())
                                   .arg(Header::kSize));
    }
    frame.header.type = readInt32(p + 16);
    frame.header.length = readInt32(p + 20);
    const qsizetype length = frame.header.length;
    if (length < 0) {
        throw SocketFrameError(
            QStringLiteral("malformed frame (%1): negative body length %2").arg(where).arg(length));
    }
    if (length > maxBodySize) {
        throw SocketFrameError(
            QStringLiteral("oversized frame (%1): body of %2 bytes exceeds the limit of %3")
                .arg(where)
                .arg(length)
                .arg(maxBodySize));
    }
    if (length > bytes.size() - Header::kSize) {
        throw SocketFrameError(QStringLiteral("truncated frame (%1): %2 body bytes declared, %3 present")
                                   .arg(where)
                                   .arg(length)
                                   .arg(bytes.size() - Header::kSize));
    }
    frame.body = bytes.sliced(Header::kSize, length);
    return frame;
}

Json IncomingFrame::decodeBody(QByteArrayView utf8Body) {
    // The backend's client reads a leading byte-order mark as text, which then is not JSON;
    // nlohmann would skip it.
    const bool hasBom = utf8Body.startsWith("\xEF\xBB\xBF");
    if (!hasBom) {
        // A successful parse also proves the bytes strict UTF-8: the parser checks every string.
        JsonParseFailure failure;
        Json value = parseJson(utf8Body, &failure, kMaxJsonDepth);
        if (!value.is_discarded()) {
            return value;
        }
        if (failure.kind == JsonParseFailure::Kind::TooDeep) {
            throw SocketFrameError(QStringLiteral("body of %1 bytes nests deeper than %2 levels")
                                       .arg(utf8Body.size())
                                       .arg(kMaxJsonDepth));
        }
    }
    if (!isValidUtf8(utf8Body)) {
        throw SocketFrameError(QStringLiteral("body of %1 bytes is not valid UTF-8").arg(utf8Body.size()));
    }
    return Json(std::string(utf8Body.data(), size_t(utf8Body.size())));
}

bool isValidUtf8(QByteArrayView bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    while (p < end) {
        // ASCII runs eight bytes at a time.
        while (end - p >= 8) {
            quint64 word;
            std::memcpy(&word, p, sizeof word);
            if ((word & 0x8080808080808080ULL) != 0) {
                break;
            }
            p += 8;
        }
        if (p == end) {
            break;
        }
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        const int length = utf8SequenceLength(p, end);
        if (length == 0) {
            return false;
        }
        p += length;
    }
    return true;
}

}  // namespace qd::framework
