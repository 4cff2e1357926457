#include "framework/data/network/socket_data.h"
#include "framework/data/network/socket_frame.h"

#include <QByteArray>
#include <QList>
#include <QtEndian>

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

// Goal: decoding incoming frames (header, bounds, nesting and UTF-8 checks, JSON body, the
// published record) runs at no less than 70% of the rate of parsing the same JSON bodies alone.
// A run decodes 100k frames, cycling through 64 bodies of 1 to 64 KB shaped like chat messages.

namespace {

using qd::framework::IncomingFrame;
using qd::framework::Json;
using qd::framework::SocketData;

constexpr int kFrames = 100000;
constexpr int kBodies = 64;

// A chat message of about `targetBytes`: an object with a nested list of option records mixing
// ASCII, Chinese text, integers, doubles and booleans.
QByteArray chatBody(int targetBytes, int seed) {
    Json body = Json::object();
    body["chatId"] = 4200 + seed;
    body["type"] = 102;
    body["widgetId"] = -1;
    body["title"] = "请根据最近一周的情况回答以下问题";
    Json options = Json::array();
    int i = 0;
    while (body.dump().size() + options.dump().size() < size_t(targetBytes)) {
        options.push_back(Json{{"id", 100000 + i},
                               {"text", "选项 " + std::to_string(i) + ": sleep quality and daily mood"},
                               {"score", 0.25 * (i % 9)},
                               {"selected", i % 3 == 0},
                               {"tags", Json::array({"sleep", "睡眠", i})}});
        ++i;
    }
    body["options"] = std::move(options);
    const std::string text = body.dump();
    return QByteArray(text.data(), qsizetype(text.size()));
}

struct Corpus {
    QList<QByteArray> bodies;
    QList<QByteArray> frames;
    qint64 totalBodyBytes = 0;  // over the 100k frames of one run

    Corpus() {
        for (int k = 0; k < kBodies; ++k) {
            const QByteArray body = chatBody((k + 1) * 1024, k);
            QByteArray frame;
            for (qint32 v : {11, 11120, 7, 0, 1, qint32(body.size())}) {
                char be[4];
                qToBigEndian<qint32>(v, be);
                frame.append(be, 4);
            }
            frame.append(body);
            bodies << body;
            frames << frame;
        }
        for (int i = 0; i < kFrames; ++i) {
            totalBodyBytes += bodies[i % kBodies].size();
        }
    }

    static const Corpus& get() {
        static const Corpus corpus;
        return corpus;
    }
};

Json parseBody(const QByteArray& body) {
    return Json::parse(body.constData(), body.constData() + body.size());
}

SocketData decodeFrame(const QByteArray& bytes) {
    const IncomingFrame frame = IncomingFrame::decode(bytes);
    return SocketData(frame.header.cmd, frame.header.type, IncomingFrame::decodeBody(frame.body));
}

// The two loops alternate in chunks of 1000 frames, so that load on a shared machine falls on both
// alike; the counters give both rates over the 100k frames and their ratio.
void BM_DecodeFramesVersusParseBodies(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    constexpr int kChunk = 1000;
    const Corpus& corpus = Corpus::get();
    Clock::duration parsing{};
    Clock::duration decoding{};
    for (auto _ : state) {
        for (int chunk = 0; chunk < kFrames; chunk += kChunk) {
            const auto t0 = Clock::now();
            for (int i = chunk; i < chunk + kChunk; ++i) {
                Json value = parseBody(corpus.bodies[i % kBodies]);
                benchmark::DoNotOptimize(value);
            }
            const auto t1 = Clock::now();
            for (int i = chunk; i < chunk + kChunk; ++i) {
                SocketData data = decodeFrame(corpus.frames[i % kBodies]);
                benchmark::DoNotOptimize(data);
            }
            const auto t2 = Clock::now();
            parsing += t1 - t0;
            decoding += t2 - t1;
        }
    }
    const double bytes = double(state.iterations()) * double(corpus.totalBodyBytes);
    const double parseSeconds = std::chrono::duration<double>(parsing).count();
    const double decodeSeconds = std::chrono::duration<double>(decoding).count();
    state.counters["parse_MB/s"] = bytes / parseSeconds / 1e6;
    state.counters["decode_MB/s"] = bytes / decodeSeconds / 1e6;
    state.counters["parse_frames/s"] = double(state.iterations()) * kFrames / parseSeconds;
    state.counters["decode_frames/s"] = double(state.iterations()) * kFrames / decodeSeconds;
    state.counters["decode/parse"] = parseSeconds / decodeSeconds;
}

// What the depth cap costs the frame decoding above: frames decoded as the application does
// (the body through the capped parse) and with the body through the library's own parse, in
// alternating chunks. cost_% is the capped time over the other.
void BM_FramesDepthCapCost(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    constexpr int kChunk = 1000;
    const Corpus& corpus = Corpus::get();
    Clock::duration plain{};
    Clock::duration capped{};
    for (auto _ : state) {
        for (int chunk = 0; chunk < kFrames; chunk += kChunk) {
            const auto t0 = Clock::now();
            for (int i = chunk; i < chunk + kChunk; ++i) {
                const IncomingFrame frame = IncomingFrame::decode(corpus.frames[i % kBodies]);
                SocketData data(frame.header.cmd, frame.header.type,
                                Json::parse(frame.body.data(), frame.body.data() + frame.body.size()));
                benchmark::DoNotOptimize(data);
            }
            const auto t1 = Clock::now();
            for (int i = chunk; i < chunk + kChunk; ++i) {
                SocketData data = decodeFrame(corpus.frames[i % kBodies]);
                benchmark::DoNotOptimize(data);
            }
            const auto t2 = Clock::now();
            plain += t1 - t0;
            capped += t2 - t1;
        }
    }
    const double plainSeconds = std::chrono::duration<double>(plain).count();
    const double cappedSeconds = std::chrono::duration<double>(capped).count();
    state.counters["uncapped_s"] = plainSeconds;
    state.counters["capped_s"] = cappedSeconds;
    state.counters["cost_%"] = (cappedSeconds / plainSeconds - 1) * 100;
}

}  // namespace

BENCHMARK(BM_DecodeFramesVersusParseBodies)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_FramesDepthCapCost)->Unit(benchmark::kSecond)->Iterations(1);
