// Regression cases of the event-stream decoders (UTF-8 line scanner, framer, reader, tool-call
// arguments) and the stream's size limits, down to a peer that never ends its line.

#include "tessary/core/provider/providers/deepseek_provider.h"
#include "tessary/core/provider/providers/event_stream_framer.h"
#include "tessary/core/provider/providers/event_stream_reader.h"
#include "tessary/core/provider/providers/openai_compatible_provider.h"
#include "tessary/core/provider/providers/utf8_line_scanner.h"
#include "tessary/tests/provider_test_support.h"

#include "testing/decoder_fixtures.h"
#include "testing/event_wait.h"
#include "testing/llm_peer.h"
#include "testing/loopback_http_server.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <random>
#include <string>
#include <vector>

namespace qd::tessary {
namespace {

using framework::Json;
namespace fixtures = test::fixtures;

// ---- UTF-8 line scanner -------------------------------------------------------------------

struct Verdict {
    std::vector<bool> pieces;
    bool atBoundary = true;
    std::vector<std::uint32_t> lineEnds;
    bool operator==(const Verdict&) const = default;
};

std::vector<Utf8LineScanner::Simd> simdKinds() {
    std::vector<Utf8LineScanner::Simd> kinds{Utf8LineScanner::Simd::None};
    if (Utf8LineScanner::bestSimd() != Utf8LineScanner::Simd::None) {
        kinds.push_back(Utf8LineScanner::Simd::Avx2);
    }
    if (Utf8LineScanner::bestSimd() == Utf8LineScanner::Simd::Avx512) {
        kinds.push_back(Utf8LineScanner::Simd::Avx512);
    }
    return kinds;
}

Verdict scan(const std::string& text, const std::vector<std::size_t>& sizes, Utf8LineScanner::Simd simd) {
    Utf8LineScanner scanner(simd);
    Verdict verdict;
    for (std::size_t at = 0, i = 0; at < text.size(); ++i) {
        const std::size_t n = std::min(sizes[i % sizes.size()], text.size() - at);
        verdict.pieces.push_back(scanner.scan(text.data() + at, n));
        for (const std::uint32_t end : scanner.lineEnds()) {
            verdict.lineEnds.push_back(std::uint32_t(at) + end);
        }
        at += n;
    }
    verdict.atBoundary = scanner.atBoundary();
    return verdict;
}

TEST(Utf8LineScannerRegression, VectorAndByteByByteScansAgree) {
    struct Case {
        const char* name;
        std::string text;
        bool valid;
        std::vector<std::uint32_t> lineEnds;
    };
    const Case cases[] = {
        // The unfinished F3 ended the last full block and was never checked.
        {"a lead at the block edge followed by a lead", std::string(63, 'a') + "\xF3\xD3", false, {}},
        // The cut sequence began inside the last full block: its line ends came twice, out of order.
        {"line ends after a bad lead at the end", fixtures::streamLineEndsAfterBadLead(), false, {62, 63}},
        {"the block-edge body", fixtures::streamBlockEdge(), false, {66, 67}},
        {"a lead ending a full block", std::string(63, 'a') + "\xE4", false, {}},
        {"a complete sequence ending a full block", std::string(61, 'a') + "\xE4\xBD\xA0", true, {}},
        {"a sequence across the block edge", std::string(62, 'a') + "\xF0\x9F\x99\x82\n", true, {66}},
    };
    for (const Case& c : cases) {
        for (const std::vector<std::size_t>& sizes :
             std::vector<std::vector<std::size_t>>{{4096}, {1}, {3}, {63}, {64}, {65}, {66}, {60, 7}}) {
            const Verdict scalar = scan(c.text, sizes, Utf8LineScanner::Simd::None);
            bool valid = scalar.atBoundary;
            for (bool piece : scalar.pieces) {
                valid = valid && piece;
            }
            EXPECT_EQ(valid, c.valid) << c.name << " in pieces of " << sizes[0];
            EXPECT_EQ(scalar.lineEnds, c.lineEnds) << c.name << " in pieces of " << sizes[0];
            for (const Utf8LineScanner::Simd simd : simdKinds()) {
                EXPECT_EQ(scan(c.text, sizes, simd), scalar)
                    << c.name << " in pieces of " << sizes[0] << ", kind " << int(simd);
            }
        }
        EXPECT_EQ(isValidUtf8(c.text.data(), c.text.size()), c.valid) << c.name;
    }
}

// Damaged texts around the block edges: every kind gives the same verdict piece by piece, the same
// line ends and the same end state as the byte-by-byte scan.
TEST(Utf8LineScannerRegression, KindsAgreePieceByPieceOnDamagedText) {
    const std::string bytes[] = {
        "a",    "\n",   "\r",   "\xC3\xA9", "\xE4\xBD\xA0", "\xF0\x9F\x99\x82", "\x80",
        "\xC0", "\xE4", "\xF3", "\xF4\x90", "\xFF",         "\xED\xA0\x80",     "\xD3"};
    std::mt19937 random(43);
    for (int round = 0; round < 3000; ++round) {
        std::string text(std::uniform_int_distribution<std::size_t>(0, 130)(random), 'a');
        for (int i = 0; i < 6; ++i) {
            const std::size_t at = std::uniform_int_distribution<std::size_t>(0, text.size())(random);
            text.insert(at,
                        bytes[std::uniform_int_distribution<std::size_t>(0, std::size(bytes) - 1)(random)]);
        }
        const std::vector<std::size_t> sizes{std::uniform_int_distribution<std::size_t>(1, 140)(random),
                                             std::uniform_int_distribution<std::size_t>(1, 140)(random)};
        const Verdict scalar = scan(text, sizes, Utf8LineScanner::Simd::None);
        for (const Utf8LineScanner::Simd simd : simdKinds()) {
            ASSERT_EQ(scan(text, sizes, simd), scalar) << "round " << round << ", kind " << int(simd);
        }
    }
}

// ---- Framer --------------------------------------------------------------------------------

using Pieces = std::vector<QByteArray>;

struct Framed {
    std::vector<std::string> events;
    QString failure;  // empty when the body was read to its end
    bool operator==(const Framed&) const = default;
};

Framed frame(const Pieces& pieces, EventStreamLimits limits = {}) {
    EventStreamFramer framer(limits);
    Framed out;
    try {
        for (const QByteArray& piece : pieces) {
            framer.append(piece);
            while (const auto data = framer.next()) {
                out.events.emplace_back(*data);
            }
        }
        framer.finish();
        while (const auto data = framer.next()) {
            out.events.emplace_back(*data);
        }
    } catch (const EventStreamError& error) {
        out.failure = error.message();
    }
    return out;
}

std::vector<Pieces> cuttings(const QByteArray& body) {
    std::vector<Pieces> out{{body}};
    for (qsizetype cut = 1; cut < body.size(); ++cut) {
        out.push_back({body.left(cut), body.mid(cut)});
    }
    std::mt19937 random(5);
    for (int round = 0; round < 20; ++round) {
        Pieces pieces;
        for (qsizetype at = 0; at < body.size();) {
            const qsizetype size = std::uniform_int_distribution<qsizetype>(1, 70)(random);
            pieces.push_back(body.mid(at, size));
            at += size;
        }
        out.push_back(pieces);
    }
    return out;
}

QByteArray bytes(const std::string& text) {
    return QByteArray::fromStdString(text);
}

TEST(EventStreamFramerRegression, PiecesGiveExactlyTheEventsOfTheWholeBody) {
    const std::string good = "data: {\"n\":1}\n\n";
    const QByteArray bodies[] = {
        bytes(fixtures::streamBlockEdge()),
        bytes(good + fixtures::streamBlockEdge() + good),
        bytes(fixtures::streamLineEndsAfterBadLead() + good),
        bytes(good + std::string(50, 'a') + "\xF3\xD3\x80\n\n" + good),
        bytes(good + "data: " + std::string(70, 'b') + "\xF0\x9F\x99\x82\n\n"),
    };
    for (const QByteArray& body : bodies) {
        const Framed whole = frame({body});
        for (const Pieces& pieces : cuttings(body)) {
            ASSERT_EQ(frame(pieces), whole)
                << body.toHex().toStdString() << " in " << pieces.size() << " pieces";
        }
    }
    // The block-edge body is refused, and nothing of it comes out.
    EXPECT_EQ(frame({bytes(fixtures::streamBlockEdge())}),
              (Framed{{}, QStringLiteral("The event stream is not valid UTF-8")}));
}

TEST(EventStreamFramerRegression, ALineOrAnEventPastTheLimitsFailsHoweverTheBodyIsCut) {
    const EventStreamLimits limits{40, 60};
    const QByteArray before = "data: ok\n\n";
    const QByteArray line = "data: " + QByteArray(34, 'x');  // 40 bytes
    const QString lineFailure =
        QStringLiteral("The event stream sent a line longer than the limit of 40 bytes");
    const QString eventFailure =
        QStringLiteral("The event stream sent an event larger than the limit of 60 bytes");
    struct Case {
        const char* name;
        QByteArray body;
        Framed expected;
    };
    const Case cases[] = {
        {"a line at the limit", before + line + "\n\n", {{"ok", std::string(34, 'x')}, {}}},
        {"a line one byte past it", before + line + "y\n\n", {{"ok"}, lineFailure}},
        {"a line past it that never ends", before + line + QByteArray(200, 'y'), {{"ok"}, lineFailure}},
        {"a CR LF line at the limit", before + line + "\r\n\r\n", {{"ok", std::string(34, 'x')}, {}}},
        {"data lines adding up to the event limit",
         "data: " + QByteArray(29, 'a') + "\ndata: " + QByteArray(30, 'b') + "\n\n",
         {{std::string(29, 'a') + "\n" + std::string(30, 'b')}, {}}},
        {"data lines adding up past it",
         before + "data: " + QByteArray(30, 'a') + "\ndata: " + QByteArray(30, 'b') + "\n\n",
         {{"ok"}, eventFailure}},
        {"endless short data lines", before + QByteArray("data: z\n").repeated(40), {{"ok"}, eventFailure}},
        {"endless comments hold nothing",
         before + QByteArray(": keep-alive\n").repeated(40) + before,
         {{"ok", "ok"}, {}}},
    };
    for (const Case& c : cases) {
        for (const Pieces& pieces : cuttings(c.body)) {
            ASSERT_EQ(frame(pieces, limits), c.expected) << c.name << " in " << pieces.size() << " pieces";
        }
    }
}

// ---- Reader and tool-call arguments ---------------------------------------------------------

std::vector<Json> readAll(const std::string& body, NonObjectData nonObject) {
    EventStreamReader reader(EventStreamSettings{nonObject, StreamEndChunk::Stop, QStringLiteral("done")});
    reader.append(bytes(body));
    reader.finish();
    std::vector<Json> chunks;
    while (auto chunk = reader.next()) {
        chunks.push_back(std::move(*chunk));
    }
    return chunks;
}

TEST(EventStreamReaderRegression, BadDataIsSkippedAndTheNextEventStillArrives) {
    const Json next = Json::parse(R"({"n":2})");
    struct Case {
        const char* name;
        std::string body;
    };
    const Case cases[] = {
        {"a number beyond the double range", fixtures::streamNumberOutOfRange()},
        {"a text holding such a number", fixtures::streamTextNumberOutOfRange()},
        {"a value nested 600 deep", fixtures::streamTooDeep()},
        {"a text holding such a value", fixtures::streamTextTooDeep()},
        {"an object holding such a number", "data: {\"x\":-1e400}\n\ndata: {\"n\":2}\n\n"},
    };
    for (const Case& c : cases) {
        for (const NonObjectData handling : {NonObjectData::Plain, NonObjectData::Tolerant}) {
            std::vector<Json> chunks;
            EXPECT_NO_THROW(chunks = readAll(c.body, handling)) << c.name;
            EXPECT_EQ(chunks, std::vector<Json>{next}) << c.name << ", handling " << int(handling);
        }
    }
    // 512 levels are still a value.
    const std::string deepest = "data: {\"d\":" + fixtures::nested(511) + "}\n\n";
    EXPECT_EQ(readAll(deepest, NonObjectData::Plain).size(), 1u);
}

TEST(ToolCallArgumentsRegression, UndecodableArgumentsAreKeptRaw) {
    const std::string cases[] = {"1e999", "{\"q\":1e999}", "{\"q\":" + fixtures::nested(600) + "}", "{oops"};
    for (const std::string& arguments : cases) {
        const Json message = {
            {"tool_calls", Json::array({{{"id", "c1"},
                                         {"type", "function"},
                                         {"function", {{"name", "search"}, {"arguments", arguments}}}}})}};
        QList<ContentPart> parts;
        ASSERT_NO_THROW(parts = openai_wire::readToolCalls(message, true)) << arguments.substr(0, 20);
        ASSERT_EQ(parts.size(), 1);
        const auto* call = std::get_if<ToolCallContent>(&parts[0]);
        ASSERT_NE(call, nullptr);
        EXPECT_EQ(call->arguments, Json::object({{"raw", arguments}})) << arguments.substr(0, 20);
    }
}

// ---- Limits as deployment settings and a peer that never ends its line ------------------------

TEST(EventStreamLimits, ComeFromTheEnvironmentThenTheSettingsFile) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("deployment.ini"));
    QFile ini(file);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[eventStream]\nmaxLineBytes=1000\nmaxEventBytes=zero\n");
    ini.close();
    QProcessEnvironment environment;
    EXPECT_EQ(EventStreamLimits::load(environment, QString()), EventStreamLimits{});
    const EventStreamLimits fromFile = EventStreamLimits::load(environment, file);
    EXPECT_EQ(fromFile.maxLineBytes, 1000u);
    EXPECT_EQ(fromFile.maxEventBytes, EventStreamLimits::kDefaultMaxEventBytes);  // not a size: ignored
    environment.insert(QStringLiteral("QD_EVENT_STREAM_MAX_LINE_BYTES"), QStringLiteral("2000"));
    environment.insert(QStringLiteral("QD_EVENT_STREAM_MAX_EVENT_BYTES"), QStringLiteral("0"));
    const EventStreamLimits both = EventStreamLimits::load(environment, file);
    EXPECT_EQ(both.maxLineBytes, 2000u);
    EXPECT_EQ(both.maxEventBytes, EventStreamLimits::kDefaultMaxEventBytes);
}

long peakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Sets an environment variable for the scope of one test.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const QByteArray& value) : name_(name) { qputenv(name, value); }
    ~ScopedEnvironment() { qunsetenv(name_); }

private:
    const char* name_;
};

TEST(EventStreamLimits, APeerThatNeverEndsItsLineIsCutOffAtTheLimit) {
    const ScopedEnvironment limit("QD_EVENT_STREAM_MAX_LINE_BYTES", "262144");
    test::LlmPeer peer(test::LlmPeer::Api::OpenAICompatible);
    // 64 MiB if nobody stopped it, paced so that the client keeps up and the peer (in this process
    // too) holds little in its socket.
    peer.reply(test::LlmPeer::endlessLine(64 * 1024, 1024, 5));
    const auto provider = std::make_shared<DeepSeekProvider>();
    Json options = Json::object();
    options["baseUrl"] = peer.baseUrl().toStdString();
    options["timeout"] = 10000;

    const long before = peakResidentKiB();
    const testsupport::StreamOutcome outcome =
        test::runTask(testsupport::drain(provider->streamChatCompletions(
            {Message::text(QStringLiteral("Hi"))}, QStringLiteral("m"), options)));
    const long grown = peakResidentKiB() - before;

    EXPECT_TRUE(outcome.chunks.empty());
    EXPECT_TRUE(outcome.mapped);
    EXPECT_EQ(outcome.failure, QStringLiteral("DeepSeek stream aborted: The event stream sent a line longer "
                                              "than the limit of 262144 bytes"));
    EXPECT_LT(grown, 32 * 1024) << "peak grew by " << grown << " KiB";
    EXPECT_TRUE(test::waitUntil([&peer] { return peer.gateway().server().connectionCount() == 0; }, 5000))
        << "the connection stays open";
}

}  // namespace
}  // namespace qd::tessary
