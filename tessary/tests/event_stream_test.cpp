#include "tessary/core/logging.h"
#include "tessary/core/provider/providers/base_provider.h"
#include "tessary/core/provider/providers/event_stream_framer.h"
#include "tessary/core/provider/providers/event_stream_reader.h"

#include "testing/log_capture.h"
#include "testing/run_task.h"

#include <gtest/gtest.h>

#include <qcoro/qcorotimer.h>

#include <chrono>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace qd::tessary {
namespace {

using framework::Json;
using namespace std::chrono_literals;

using Pieces = std::vector<QByteArray>;

// Every way of cutting `body` that the tests try: whole, at each single position, in one-byte
// pieces, and in seeded random pieces.
std::vector<Pieces> cuttings(const QByteArray& body) {
    std::vector<Pieces> out;
    out.push_back({body});
    for (qsizetype cut = 1; cut < body.size(); ++cut) {
        out.push_back({body.left(cut), body.mid(cut)});
    }
    Pieces bytes;
    for (char c : body) {
        bytes.emplace_back(1, c);
    }
    out.push_back(bytes);
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        Pieces pieces;
        for (qsizetype at = 0; at < body.size();) {
            const qsizetype size = std::uniform_int_distribution<qsizetype>(1, 5)(random);
            pieces.push_back(body.mid(at, size));
            at += size;
        }
        out.push_back(pieces);
    }
    return out;
}

std::vector<std::string> frame(const Pieces& pieces) {
    EventStreamFramer framer;
    std::vector<std::string> events;
    for (const QByteArray& piece : pieces) {
        framer.append(piece);
        while (const auto data = framer.next()) {
            events.emplace_back(*data);
        }
    }
    framer.finish();
    while (const auto data = framer.next()) {
        events.emplace_back(*data);
    }
    return events;
}

TEST(EventStreamFramer, FramesEventsTheSameHoweverTheBodyIsCut) {
    struct Case {
        const char* name;
        QByteArray body;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"one event", "data: {\"a\":1}\n\n", {"{\"a\":1}"}},
        {"no blank after the colon", "data:{\"a\":1}\n\n", {"{\"a\":1}"}},
        {"only one blank is dropped", "data:  x\n\n", {" x"}},
        {"CR LF line ends", "data: x\r\n\r\ndata: y\r\n\r\n", {"x", "y"}},
        {"CR LF between the data lines of one event", "data: a\r\ndata: b\r\n\r\n", {"a\nb"}},
        {"lone CR line ends", "data: x\r\rdata: y\r\r", {"x", "y"}},
        {"data lines of one event are joined", "data: a\ndata: b\n\ndata: c\n\n", {"a\nb", "c"}},
        {"the last event needs no blank line or line break", "data: x\n\ndata: [DONE]", {"x", "[DONE]"}},
        {"other fields and comments are skipped",
         ": ping\nevent: delta\nid: 3\nretry: 10\ndata: x\n\n",
         {"x"}},
        {"a field that only starts with data is not data", "database: x\ndata: y\n\n", {"y"}},
        {"a bare data field gives empty data", "data\n\n", {""}},
        {"blank lines alone make no events", "\n\n\r\n: c\n\ndata: x\n\n\n\n", {"x"}},
        {"lines are trimmed", "  data: x \t\n \n", {"x"}},
        {"multi-byte text",
         "data: {\"t\":\"你好，世界 🙂\"}\n\n",
         {"{\"t\":\"你好，世界 🙂\"}"}},
        {"a byte order mark at the start",
         "\xEF\xBB\xBF"
         "data: x\n\n",
         {"x"}},
        {"an empty body", "", {}},
    };
    for (const Case& c : cases) {
        for (const Pieces& pieces : cuttings(c.body)) {
            ASSERT_EQ(frame(pieces), c.events) << c.name << " in " << pieces.size() << " pieces";
        }
    }
}

TEST(EventStreamFramer, MalformedUtf8FailsHoweverTheBodyIsCut) {
    const QByteArray bodies[] = {
        "data: \xC3(\n\n",
        "data: \xE4\xBD\n\n",      // cut short by the line end
        "data: \xED\xA0\x80\n\n",  // a surrogate
        "data: \xC0\xAF\n\n",      // over-long
        "data: x\n\ndata: \xFF\n\n",
    };
    for (const QByteArray& body : bodies) {
        for (const Pieces& pieces : cuttings(body)) {
            EXPECT_THROW(frame(pieces), EventStreamError) << body.toHex().toStdString();
        }
    }
}

TEST(EventStreamFramer, EventsBeforeABadLineStillComeOut) {
    const std::string good = "data: " + std::string(100, 'x') + "\n\n";
    for (const QByteArray& body : {QByteArray::fromStdString(good + good + "data: \xE4\xBD\n\n"),
                                   QByteArray::fromStdString(good + ": \xFF comment\n" + good)}) {
        EventStreamFramer framer;
        framer.append(body);
        framer.finish();
        EXPECT_EQ(framer.next(), std::optional<std::string_view>(std::string_view(good).substr(6, 100)));
        if (body.contains("comment")) {
            EXPECT_THROW(framer.next(), EventStreamError);
        } else {
            EXPECT_EQ(framer.next(), std::optional<std::string_view>(std::string_view(good).substr(6, 100)));
            EXPECT_THROW(framer.next(), EventStreamError);
        }
    }
}

TEST(EventStreamFramer, FramesOnlyWhatIsAskedFor) {
    EventStreamFramer framer;
    framer.append("data: 1\n\ndata: 2\n\ndata: 3\n\n");
    EXPECT_EQ(framer.next(), std::optional<std::string_view>("1"));
    framer.append("data: 4\n\n");  // joins what is still unread
    std::vector<std::string> rest;
    while (const auto data = framer.next()) {
        rest.emplace_back(*data);
    }
    EXPECT_EQ(rest, (std::vector<std::string>{"2", "3", "4"}));
}

const Json kChunk =
    Json::parse(R"({"id":"c1","choices":[{"index":0,"delta":{"content":"Hi"},"finish_reason":null}]})");

EventStreamSettings settings(NonObjectData handling, StreamEndChunk end) {
    return EventStreamSettings{handling, end, QStringLiteral("✅ Stream completed")};
}

struct ReadResult {
    std::vector<Json> chunks;
    bool done = false;
};

ReadResult read(const Pieces& pieces, const EventStreamSettings& s) {
    EventStreamReader reader(s);
    ReadResult result;
    for (const QByteArray& piece : pieces) {
        reader.append(piece);
        while (auto chunk = reader.next()) {
            result.chunks.push_back(std::move(*chunk));
        }
    }
    reader.finish();
    while (auto chunk = reader.next()) {
        result.chunks.push_back(std::move(*chunk));
    }
    result.done = reader.done();
    return result;
}

TEST(EventStreamReader, YieldsChunksAndTheMembersEndChunk) {
    const QByteArray body =
        "data: " + QByteArray::fromStdString(kChunk.dump()) + "\n\ndata: [DONE] \n\ndata: {\"late\":1}\n\n";
    struct Case {
        const char* name;
        EventStreamSettings settings;
        Json end;
    };
    const Case cases[] = {
        {"stop chunk", settings(NonObjectData::Plain, StreamEndChunk::Stop), BaseProvider::stopChunk()},
        {"end marker", settings(NonObjectData::Tolerant, StreamEndChunk::EndMarker),
         BaseProvider::endMarkerChunk()},
    };
    for (const Case& c : cases) {
        for (const Pieces& pieces : cuttings(body)) {
            const ReadResult result = read(pieces, c.settings);
            ASSERT_EQ(result.chunks, (std::vector<Json>{kChunk, c.end})) << c.name;
            ASSERT_TRUE(result.done);
        }
    }
}

TEST(EventStreamReader, ABodyEndingWithoutDoneYieldsNoEndChunk) {
    const QByteArray body = "data: " + QByteArray::fromStdString(kChunk.dump());
    const ReadResult result = read({body}, settings(NonObjectData::Plain, StreamEndChunk::Stop));
    EXPECT_EQ(result.chunks, std::vector<Json>{kChunk});
    EXPECT_FALSE(result.done);
}

TEST(EventStreamReader, HandlesDataThatIsNoObjectByTheMembersSetting) {
    const std::string twice = Json(kChunk.dump()).dump();  // a chunk encoded as a JSON text
    struct Case {
        const char* name;
        std::string data;
        std::vector<Json> plain;
        std::vector<Json> tolerant;
    };
    const Case cases[] = {
        {"a chunk encoded twice", twice, {}, {kChunk}},
        {"a list", "[1,2]", {}, {}},
        {"a number", "42", {}, {}},
        {"a text that is no JSON", "\"hello\"", {}, {}},
        {"a text holding a list", Json("[1]").dump(), {}, {}},
        {"an error object",
         R"({"error":{"message":"quota"}})",
         {Json::parse(R"({"error":{"message":"quota"}})")},
         {Json::parse(R"({"error":{"message":"quota"}})")}},
        {"not JSON", "{oops", {}, {}},
        {"empty data", "", {}, {}},
    };
    for (const Case& c : cases) {
        const QByteArray body = "data: " + QByteArray::fromStdString(c.data) + "\n\ndata: {\"next\":1}\n\n";
        const Json next = Json::parse(R"({"next":1})");
        std::vector<Json> plain = c.plain;
        plain.push_back(next);
        std::vector<Json> tolerant = c.tolerant;
        tolerant.push_back(next);
        EXPECT_EQ(read({body}, settings(NonObjectData::Plain, StreamEndChunk::Stop)).chunks, plain) << c.name;
        EXPECT_EQ(read({body}, settings(NonObjectData::Tolerant, StreamEndChunk::Stop)).chunks, tolerant)
            << c.name;
    }
}

TEST(EventStreamReader, LogsSizesAndPositionsButNeverTheData) {
    const QByteArray secret = "patient-name-" + QByteArray(120, 'x');
    const QByteArray body = "data: " + secret + "\n\n" +
                            "data: " + QByteArray::fromStdString(Json(secret.toStdString()).dump()) +
                            "\n\ndata: [7]\n\ndata:\n\ndata: [DONE]\n\n";
    {
        test::LogCapture log("quillondesk.tessary");
        read({body}, settings(NonObjectData::Tolerant, StreamEndChunk::EndMarker));
        const QString text = log.text();
        EXPECT_FALSE(text.contains("patient")) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Failed to parse SSE data: (%1 bytes)").arg(secret.size())))
            << text.toStdString();
        EXPECT_TRUE(text.contains("Error: invalid JSON at byte 1")) << text.toStdString();
        EXPECT_TRUE(text.contains("SSE data is String, expected Map: ")) << text.toStdString();
        EXPECT_TRUE(text.contains("❌ Failed to parse SSE String: ")) << text.toStdString();
        EXPECT_TRUE(text.contains("❌ Unexpected SSE JSON type: array")) << text.toStdString();
        EXPECT_TRUE(text.contains("✅ Stream completed")) << text.toStdString();
        EXPECT_EQ(log.lines().size(), 6);  // empty data is skipped without a line
    }
    {
        test::LogCapture log("quillondesk.tessary");
        read({body}, settings(NonObjectData::Plain, StreamEndChunk::Stop));
        EXPECT_FALSE(log.text().contains("patient"));
        EXPECT_EQ(log.count(QtWarningMsg), 1);  // only the undecodable data; the rest is skipped quietly
    }
}

// A body that hands out its pieces one by one, each after a turn of the event loop, and can
// fail after them.
struct BodyProbe {
    int pulled = 0;
    bool destroyed = false;
};

struct DestroyFlag {
    BodyProbe* probe;
    ~DestroyFlag() { probe->destroyed = true; }
};

class BodyFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

ByteStream body(Pieces pieces, BodyProbe* probe, bool failAtEnd) {
    DestroyFlag flag{probe};
    for (QByteArray& piece : pieces) {
        co_await QCoro::sleepFor(1ms);
        ++probe->pulled;
        co_yield piece;
    }
    if (failAtEnd) {
        throw BodyFailure("connection reset");
    }
}

QCoro::Task<std::vector<Json>> collect(ChunkStream stream, std::size_t stopAfter = SIZE_MAX) {
    std::vector<Json> chunks;
    for (auto it = co_await stream.begin(); it != stream.end(); co_await ++it) {
        chunks.push_back(*it);
        if (chunks.size() == stopAfter) {
            break;
        }
    }
    co_return chunks;
}

Pieces threeChunks() {
    return {"data: {\"n\":1}\n\nda", "ta: {\"n\":2}\r", "\n\r\ndata: {\"n\":3}\n\n", "data: [DONE]\n\n"};
}

TEST(ReadEventStream, YieldsTheChunksOfAnArrivingBody) {
    BodyProbe probe;
    const std::vector<Json> chunks = test::runTask(collect(readEventStream(
        body(threeChunks(), &probe, false), settings(NonObjectData::Plain, StreamEndChunk::Stop))));
    ASSERT_EQ(chunks.size(), 4u);
    EXPECT_EQ(chunks[2], Json::parse(R"({"n":3})"));
    EXPECT_EQ(chunks[3], BaseProvider::stopChunk());
    EXPECT_TRUE(probe.destroyed);
}

TEST(ReadEventStream, PullsTheBodyOnlyAsTheConsumerReads) {
    BodyProbe probe;
    auto stream = readEventStream(body(threeChunks(), &probe, false),
                                  settings(NonObjectData::Plain, StreamEndChunk::Stop));
    EXPECT_EQ(probe.pulled, 0);  // nothing happens before the consumer starts
    const std::vector<Json> chunks = test::runTask(collect(std::move(stream), 1));
    EXPECT_EQ(chunks, std::vector<Json>{Json::parse(R"({"n":1})")});
    EXPECT_EQ(probe.pulled, 1);
    EXPECT_TRUE(probe.destroyed);  // the consumer stopped, so the body went away unread
}

TEST(ReadEventStream, PassesFailuresOfTheBodyOnUnchanged) {
    BodyProbe probe;
    Pieces pieces{"data: {\"n\":1}\n\n"};
    try {
        test::runTask(collect(readEventStream(body(pieces, &probe, true),
                                              settings(NonObjectData::Plain, StreamEndChunk::Stop))));
        FAIL() << "no failure";
    } catch (const BodyFailure& e) {
        EXPECT_STREQ(e.what(), "connection reset");
    }
    EXPECT_TRUE(probe.destroyed);
}

TEST(ReadEventStream, MalformedUtf8EndsTheStreamWithAnError) {
    BodyProbe probe;
    Pieces pieces{"data: {\"n\":1}\n\ndata: \"\xE4", "\xBD\"\n\n"};
    EXPECT_THROW(test::runTask(collect(readEventStream(
                     body(pieces, &probe, false), settings(NonObjectData::Plain, StreamEndChunk::Stop)))),
                 EventStreamError);
}

}  // namespace
}  // namespace qd::tessary
