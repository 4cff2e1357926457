#pragma once

#include "framework/core/errors.h"
#include "framework/core/json.h"
#include "plat/json/json_parse.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

namespace qd::framework {

// A websocket frame that cannot be encoded or decoded. The message names what is wrong with the
// frame (sizes, offsets, node and command) and never carries body bytes.
class SocketFrameError : public Error {
public:
    using Error::Error;
};

// The frame the client sends: a 14-byte big-endian header (node: 1 byte, nodeIP: 4, cmd: 4,
// type: 1, length: 4) followed by the UTF-8 body.
struct OutgoingFrame {
    static constexpr qsizetype kHeaderSize = 14;
    static constexpr int kTypeJson = 1;

    // Throws SocketFrameError when node does not fit its signed byte or the body its length field.
    static QByteArray encode(int node, qint32 nodeIP, qint32 cmd, QByteArrayView utf8Body);
};

// The header of a frame the backend sends; all fields are signed 32-bit big-endian. An error frame
// (error above 0) ends after `error`; other frames carry `type` and `length` and then the body.
struct IncomingFrameHeader {
    static constexpr qsizetype kErrorSize = 16;
    static constexpr qsizetype kSize = 24;

    qint32 node = 0;
    qint32 cmd = 0;
    qint32 nodeIP = 0;
    qint32 error = 0;
    qint32 type = 0;
    qint32 length = 0;

    bool isError() const { return error > 0; }
    bool operator==(const IncomingFrameHeader&) const = default;
};

// A decoded incoming frame. `body` points into the bytes given to decode(), which must outlive it.
struct IncomingFrame {
    // Bodies beyond this are refused (the websocket's message limit uses the same figure).
    static constexpr qsizetype kDefaultMaxBodySize = 16 * 1024 * 1024;
    // Deeper JSON is refused: copying, printing and comparing JSON values recurse per level.
    static constexpr int kMaxJsonDepth = plat::kMaxJsonDepth;

    IncomingFrameHeader header;
    QByteArrayView body;

    // Reads the header and locates the body. Throws SocketFrameError for a frame shorter than its
    // header, a negative length, a body that runs past the frame's end and a body longer than
    // `maxBodySize`. Bytes after the body are ignored, as are the bytes after an error header.
    static IncomingFrame decode(QByteArrayView bytes, qsizetype maxBodySize = kDefaultMaxBodySize);

    // The body as the backend meant it: the JSON value when the text parses as JSON, otherwise the
    // text itself as a JSON string. Throws SocketFrameError when the bytes are not strict UTF-8 or
    // the JSON nests deeper than kMaxJsonDepth.
    static Json decodeBody(QByteArrayView utf8Body);
};

// Strict UTF-8 (RFC 3629): no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(QByteArrayView bytes);

}  // namespace qd::framework
