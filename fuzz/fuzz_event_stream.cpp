// Event-stream framing and reading. The first byte chooses how the body is cut; the rest is the
// body. Pieces must give exactly the events of the whole body, every vector scanner must judge
// each piece as the byte-by-byte scanner does, and the reader raises nothing but its own errors.

#include "fuzz/fuzz_support.h"
#include "tessary/core/provider/providers/event_stream_framer.h"
#include "tessary/core/provider/providers/event_stream_reader.h"
#include "tessary/core/provider/providers/utf8_line_scanner.h"

#include <string>
#include <vector>

using namespace qd::tessary;

namespace {

struct Framed {
    std::vector<std::string> events;
    bool failed = false;
    bool operator==(const Framed&) const = default;
};

std::vector<QByteArray> cut(const QByteArray& body, unsigned seed) {
    std::vector<QByteArray> pieces;
    for (qsizetype at = 0, i = 0; at < body.size(); ++i) {
        const qsizetype size = 1 + qsizetype((seed * (i + 7) + i * i) % 97);
        pieces.push_back(body.mid(at, size));
        at += size;
    }
    return pieces;
}

Framed frame(const std::vector<QByteArray>& pieces, const EventStreamLimits& limits) {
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
    } catch (const EventStreamError&) {
        out.failed = true;
    }
    return out;
}

struct Verdict {
    std::vector<bool> pieces;
    std::vector<std::uint32_t> ends;
    bool atBoundary = true;
    bool operator==(const Verdict&) const = default;
};

Verdict scan(const std::vector<QByteArray>& pieces, Utf8LineScanner::Simd simd) {
    Utf8LineScanner scanner(simd);
    Verdict verdict;
    for (const QByteArray& piece : pieces) {
        verdict.pieces.push_back(scanner.scan(piece.constData(), std::size_t(piece.size())));
        verdict.ends.insert(verdict.ends.end(), scanner.lineEnds().begin(), scanner.lineEnds().end());
    }
    verdict.atBoundary = scanner.atBoundary();
    return verdict;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qd::fuzz::setUp(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const unsigned seed = data[0];
    const QByteArray body(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const std::vector<QByteArray> pieces = cut(body, seed);
    // Small limits, so that the fuzzer reaches them.
    const EventStreamLimits limits{std::size_t(64 + seed * 8), std::size_t(96 + seed * 16)};

    if (frame({body}, limits) != frame(pieces, limits)) {
        qd::fuzz::fail("the pieces gave other events than the whole body");
    }
    const Verdict scalar = scan(pieces, Utf8LineScanner::Simd::None);
    const Utf8LineScanner::Simd best = Utf8LineScanner::bestSimd();
    if (best != Utf8LineScanner::Simd::None) {
        if (scan(pieces, Utf8LineScanner::Simd::Avx2) != scalar) {
            qd::fuzz::fail("the AVX2 scan disagrees with the byte-by-byte scan");
        }
        if (best == Utf8LineScanner::Simd::Avx512 && scan(pieces, Utf8LineScanner::Simd::Avx512) != scalar) {
            qd::fuzz::fail("the AVX-512 scan disagrees with the byte-by-byte scan");
        }
    }
    for (const NonObjectData handling : {NonObjectData::Plain, NonObjectData::Tolerant}) {
        EventStreamReader reader(EventStreamSettings{handling, StreamEndChunk::Stop, QString()}, limits);
        try {
            for (const QByteArray& piece : pieces) {
                reader.append(piece);
                while (reader.next()) {
                }
            }
            reader.finish();
            while (reader.next()) {
            }
        } catch (const EventStreamError&) {
        }
    }
    return 0;
}
