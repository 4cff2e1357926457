#include "framework/data/network/socket_frame.h"
#include "framework/tests/socket_test_support.h"

#include <gtest/gtest.h>

#include <string>

using qd::framework::IncomingFrame;
using qd::framework::IncomingFrameHeader;
using qd::framework::isValidUtf8;
using qd::framework::Json;
using qd::framework::OutgoingFrame;
using qd::framework::SocketFrameError;

namespace {

QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values) {
        out.append(char(v));
    }
    return out;
}

// An incoming frame laid out by hand, arguments in wire order.
QByteArray incoming(qint32 node, qint32 cmd, qint32 nodeIP, qint32 error, qint32 type,
                    const QByteArray& body) {
    return qd::test::socket::incoming(node, cmd, body, type, nodeIP, error);
}

TEST(OutgoingFrame, GoldenBytesOfAFlowActionWithoutNodeIP) {
    const QByteArray expected = bytes(
        {0x0B, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x2B, 0xBE, 0x01, 0x00, 0x00, 0x00, 0x02, 0x7B, 0x7D});
    EXPECT_EQ(OutgoingFrame::encode(11, 1, 11198, "{}"), expected);
}

TEST(OutgoingFrame, LengthIsTheUtf8ByteCountAndIntegersAreSignedBigEndian) {
    const QString text = QStringLiteral("{\"text\":\"连接\"}");
    const QByteArray body = text.toUtf8();
    ASSERT_EQ(text.size(), 13);
    ASSERT_EQ(body.size(), 17);
    const QByteArray frame = OutgoingFrame::encode(-2, -1, 0x01020304, body);
    const QByteArray header =
        bytes({0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x02, 0x03, 0x04, 0x01, 0x00, 0x00, 0x00, 17});
    EXPECT_EQ(frame.left(OutgoingFrame::kHeaderSize), header);
    EXPECT_EQ(frame.mid(OutgoingFrame::kHeaderSize), body);
}

TEST(OutgoingFrame, NodeOutsideItsByteIsRefused) {
    EXPECT_THROW(OutgoingFrame::encode(128, 0, 1, "{}"), SocketFrameError);
    EXPECT_THROW(OutgoingFrame::encode(-129, 0, 1, "{}"), SocketFrameError);
}

TEST(IncomingFrame, GoldenBytesOfAChatFrame) {
    // node 11, cmd 11120, nodeIP 7, error 0, type 1, length 2, "{}"
    const QByteArray frame =
        bytes({0, 0, 0, 0x0B, 0, 0, 0x2B, 0x70, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 2, 0x7B, 0x7D});
    ASSERT_EQ(frame, incoming(11, 11120, 7, 0, 1, "{}"));  // anchors the helper used below
    const IncomingFrame decoded = IncomingFrame::decode(frame);
    EXPECT_EQ(decoded.header, (IncomingFrameHeader{11, 11120, 7, 0, 1, 2}));
    EXPECT_EQ(decoded.body, QByteArrayView("{}"));
}

TEST(IncomingFrame, DecodesHeaders) {
    struct Case {
        const char* name;
        QByteArray frame;
        IncomingFrameHeader header;
        QByteArray body;
    };
    const Case cases[] = {
        {"error frame ends after 16 bytes", incoming(1, 1002, 0, 5, 0, {}), {1, 1002, 0, 5, 0, 0}, {}},
        {"bytes after an error header are ignored",
         incoming(1, 1001, 0, 3, 0, {}) + "junk",
         {1, 1001, 0, 3, 0, 0},
         {}},
        {"negative error is success", incoming(3, 7, 0, -1, 1, "[1]"), {3, 7, 0, -1, 1, 3}, "[1]"},
        {"negative node and nodeIP", incoming(-5, 8, -9, 0, 2, "x"), {-5, 8, -9, 0, 2, 1}, "x"},
        {"empty body", incoming(1, 1000, 0, 0, 1, {}), {1, 1000, 0, 0, 1, 0}, {}},
        {"bytes after the body are ignored",
         incoming(12, 5, 0, 0, 1, "{}") + "tail",
         {12, 5, 0, 0, 1, 2},
         "{}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const IncomingFrame decoded = IncomingFrame::decode(c.frame);
        EXPECT_EQ(decoded.header, c.header);
        EXPECT_EQ(decoded.body.toByteArray(), c.body);
    }
}

TEST(IncomingFrame, RefusesMalformedFramesWithAClearMessage) {
    QByteArray negativeLength = incoming(11, 11120, 0, 0, 1, {});
    for (int i = 20; i < 24; ++i) {
        negativeLength[i] = char(0xFF);
    }
    QByteArray longerThanFrame = incoming(11, 11120, 0, 0, 1, "{\"token\":\"secret\"}");
    longerThanFrame.chop(3);

    struct Case {
        const char* name;
        QByteArray frame;
        qsizetype maxBody;
        const char* message;
    };
    const Case cases[] = {
        {"empty", {}, 1024, "truncated frame: 0 bytes, a header needs at least 16"},
        {"shorter than the error header", incoming(1, 1002, 0, 5, 0, {}).left(15), 1024,
         "truncated frame: 15 bytes, a header needs at least 16"},
        {"success frame without type and length", incoming(11, 11120, 0, 0, 1, {}).left(20), 1024,
         "truncated frame (node 11, cmd 11120): 20 bytes, the header needs 24"},
        {"negative length", negativeLength, 1024,
         "malformed frame (node 11, cmd 11120): negative body length -1"},
        {"body runs past the end", longerThanFrame, 1024,
         "truncated frame (node 11, cmd 11120): 18 body bytes declared, 15 present"},
        {"body over the limit", incoming(11, 11120, 0, 0, 1, QByteArray(2000, ' ')), 1024,
         "oversized frame (node 11, cmd 11120): body of 2000 bytes exceeds the limit of 1024"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            IncomingFrame::decode(c.frame, c.maxBody);
            ADD_FAILURE() << "decoded";
        } catch (const SocketFrameError& error) {
            EXPECT_EQ(error.message().toStdString(), c.message);
        }
    }
}

TEST(IncomingFrame, DecodesBodies) {
    struct Case {
        const char* name;
        QByteArray body;
        Json expected;
    };
    const Case cases[] = {
        {"object keeps key order", R"({"z":1,"a":{"chatId":42}})",
         Json::parse(R"({"z":1,"a":{"chatId":42}})")},
        {"array", "[1,2.5,\"三\"]", Json::parse("[1,2.5,\"三\"]")},
        {"JSON string", "\"hello\"", Json("hello")},
        {"number", "7", Json(7)},
        {"not JSON stays text", "hello 你好", Json("hello 你好")},
        {"truncated JSON stays text", "{\"a\":", Json("{\"a\":")},
        {"byte-order mark is text, not JSON", "\xEF\xBB\xBF{}", Json("\xEF\xBB\xBF{}")},
        {"deep nesting within the limit",
         QByteArray(IncomingFrame::kMaxJsonDepth, '[') + QByteArray(IncomingFrame::kMaxJsonDepth, ']'),
         Json::parse(std::string(IncomingFrame::kMaxJsonDepth, '[') +
                     std::string(IncomingFrame::kMaxJsonDepth, ']'))},
        {"brackets inside strings do not count",
         "[\"" + QByteArray(2 * IncomingFrame::kMaxJsonDepth, '[') + "\\\"\"]",
         Json::array({std::string(2 * IncomingFrame::kMaxJsonDepth, '[') + "\""})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IncomingFrame::decodeBody(c.body), c.expected);
    }
}

TEST(IncomingFrame, RefusesBodiesThatAreNotStrictUtf8OrNestTooDeep) {
    const QByteArray deep =
        QByteArray(IncomingFrame::kMaxJsonDepth + 1, '[') + QByteArray(IncomingFrame::kMaxJsonDepth + 1, ']');
    struct Case {
        const char* name;
        QByteArray body;
        const char* message;
    };
    const Case cases[] = {
        {"invalid byte in text", "abc\xFF", "body of 4 bytes is not valid UTF-8"},
        {"invalid byte inside a JSON string", "{\"token\":\"s\xC0\xAF\"}",
         "body of 15 bytes is not valid UTF-8"},
        {"too deep", deep, "body of 1026 bytes nests deeper than 512 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            IncomingFrame::decodeBody(c.body);
            ADD_FAILURE() << "decoded";
        } catch (const SocketFrameError& error) {
            EXPECT_EQ(error.message().toStdString(), c.message);
        }
    }
}

TEST(Utf8, StrictValidation) {
    struct Case {
        const char* name;
        QByteArray text;
        bool valid;
    };
    const Case cases[] = {
        {"ascii longer than a word", "the quick brown fox", true},
        {"two, three and four byte forms", "\xC3\xA9\xE4\xB8\x89\xF0\x9F\x98\x80", true},
        {"highest code point", "\xF4\x8F\xBF\xBF", true},
        {"overlong slash", "\xC0\xAF", false},
        {"overlong three-byte", "\xE0\x80\xAF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false},
        {"lone continuation", "a\x80", false},
        {"cut sequence at the end", "abcdefgh\xE4\xB8", false},
        {"bad continuation", "\xE4\x41\x89", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isValidUtf8(c.text), c.valid);
    }
}

}  // namespace
