#include "framework/core/json.h"
#include "tessary/core/provider/providers/event_stream_framer.h"
#include "tessary/core/provider/providers/event_stream_reader.h"
#include "tessary/core/provider/providers/provider_http_client.h"

#include <QByteArray>
#include <QEventLoop>
#include <QHostAddress>
#include <QList>
#include <QNetworkProxy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <future>
#include <random>
#include <string>
#include <thread>
#include <vector>

// Goals for the model answer stream (the event-stream reader of the OpenAI-compatible providers):
// - reading a 10 MB event stream of 20k chunks, fed in random 1–4096-byte pieces, with the JSON
//   decoding of every chunk, runs at no less than 80% of the rate of decoding the same payloads
//   with the JSON parser alone;
// - its framing alone runs at no less than 50% of a plain memchr line split of the same buffer;
// - a chunk is delivered within 1 ms of its last byte arriving.
// The loops being compared alternate within one run, so that load on a shared machine falls on
// both alike; the counters give both rates and their ratio.

namespace {

using qd::framework::Json;
using qd::tessary::Chunk;
using qd::tessary::EventStreamFramer;
using qd::tessary::EventStreamReader;
using qd::tessary::EventStreamSettings;
using SteadyClock = std::chrono::steady_clock;

constexpr int kChunks = 20000;
constexpr qsizetype kTargetBytes = 10 * 1024 * 1024;

const char* const kWords[] = {"sleep", "睡眠质量", "heart rate", "心率变异性", "the",
                              "and",   "情绪",     "baseline",   "随访",       "questionnaire",
                              "评分",  "mood",     "每日",       "0.75",       "\\n"};

// A chunk of the OpenAI-compatible stream: mostly text deltas of varied length, some tool-call
// fragments and usage, padded so that the whole body comes to about 10 MB.
std::string makePayload(int index, std::mt19937& random, std::size_t targetBytes) {
    Json delta = Json::object();
    if (index % 10 == 7) {
        Json call = Json::object({{"index", index % 3}, {"function", {{"arguments", "{\"query\":\"睡眠 "}}}});
        if (index % 20 == 7) {
            call["id"] = "call_" + std::to_string(index);
            call["type"] = "function";
            call["function"]["name"] = "search_notes";
        }
        delta["tool_calls"] = Json::array({std::move(call)});
    } else {
        delta["content"] = "";
    }
    Json choice = Json::object({{"index", 0}, {"delta", delta}, {"finish_reason", nullptr}});
    Json chunk = Json::object({{"id", "chatcmpl-" + std::to_string(100000 + index)},
                               {"object", "chat.completion.chunk"},
                               {"created", 1767225600 + index},
                               {"model", "qwen-plus"},
                               {"choices", Json::array({std::move(choice)})}});
    if (index % 500 == 499) {
        chunk["usage"] = {{"prompt_tokens", 1200 + index},
                          {"completion_tokens", index},
                          {"total_tokens", 1200 + 2 * index}};
    }
    std::string text;
    const std::size_t base = chunk.dump().size();
    std::uniform_int_distribution<int> pick(0, int(std::size(kWords)) - 1);
    while (base + text.size() < targetBytes) {
        text += kWords[pick(random)];
        text += ' ';
    }
    Json& field = index % 10 == 7 ? chunk["choices"][0]["delta"]["tool_calls"][0]["function"]["arguments"]
                                  : chunk["choices"][0]["delta"]["content"];
    field = field.get<std::string>() + text;
    return chunk.dump();
}

struct Corpus {
    std::vector<std::string> payloads;
    QByteArray body;
    QList<QByteArray> pieces;

    Corpus() {
        std::mt19937 random(20260101);
        std::uniform_int_distribution<std::size_t> size(60, 930);  // about 500 bytes a chunk, 10 MB in all
        for (int i = 0; i < kChunks; ++i) {
            payloads.push_back(makePayload(i, random, size(random)));
            body += "data: ";
            body.append(payloads.back().data(), qsizetype(payloads.back().size()));
            body += "\n\n";
        }
        body += "data: [DONE]\n\n";
        std::uniform_int_distribution<int> cut(1, 4096);
        for (qsizetype at = 0; at < body.size();) {
            const qsizetype n = std::min<qsizetype>(cut(random), body.size() - at);
            pieces.append(body.mid(at, n));
            at += n;
        }
    }

    static const Corpus& get() {
        static const Corpus corpus;
        return corpus;
    }
};

EventStreamSettings readerSettings() {
    return EventStreamSettings{qd::tessary::NonObjectData::Plain, qd::tessary::StreamEndChunk::Stop,
                               QString()};
}

std::size_t parsePayloads(const Corpus& corpus) {
    std::size_t n = 0;
    for (const std::string& payload : corpus.payloads) {
        Json value = Json::parse(std::string_view(payload));
        benchmark::DoNotOptimize(value);
        n += value.size();
    }
    return n;
}

std::size_t readStream(const Corpus& corpus) {
    EventStreamReader reader(readerSettings());
    std::size_t n = 0;
    for (const QByteArray& piece : corpus.pieces) {
        reader.append(piece);
        while (std::optional<Chunk> chunk = reader.next()) {
            benchmark::DoNotOptimize(*chunk);
            n += chunk->size();
        }
    }
    reader.finish();
    return n;
}

std::size_t frameStream(const Corpus& corpus) {
    EventStreamFramer framer;
    std::size_t bytes = 0;
    for (const QByteArray& piece : corpus.pieces) {
        framer.append(piece);
        while (const std::optional<std::string_view> data = framer.next()) {
            bytes += data->size();
        }
    }
    framer.finish();
    while (const std::optional<std::string_view> data = framer.next()) {
        bytes += data->size();
    }
    return bytes;
}

std::size_t memchrLines(const Corpus& corpus) {
    const char* p = corpus.body.constData();
    const char* end = p + corpus.body.size();
    std::size_t bytes = 0;
    while (p < end) {
        const auto* lf = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)));
        const char* lineEnd = lf ? lf : end;
        std::string_view line(p, std::size_t(lineEnd - p));
        benchmark::DoNotOptimize(line);
        bytes += line.size();
        p = lf ? lf + 1 : end;
    }
    return bytes;
}

template <class F>
SteadyClock::duration timed(F&& f) {
    const auto t0 = SteadyClock::now();
    benchmark::DoNotOptimize(f());
    return SteadyClock::now() - t0;
}

void addPercentiles(benchmark::State& state, std::vector<double> values, const std::string& prefix) {
    std::sort(values.begin(), values.end());
    state.counters[prefix + "median_us"] = values[values.size() / 2];
    state.counters[prefix + "p99_us"] = values[values.size() * 99 / 100];
    state.counters[prefix + "max_us"] = values.back();
}

void BM_ReadEventStreamVersusParsePayloads(benchmark::State& state) {
    constexpr int kRounds = 5;
    const Corpus& corpus = Corpus::get();
    SteadyClock::duration parsing{};
    SteadyClock::duration reading{};
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            parsing += timed([&] { return parsePayloads(corpus); });
            reading += timed([&] { return readStream(corpus); });
        }
    }
    const double runs = double(state.iterations()) * kRounds;
    const double parseSeconds = std::chrono::duration<double>(parsing).count();
    const double readSeconds = std::chrono::duration<double>(reading).count();
    state.counters["body_MB"] = double(corpus.body.size()) / 1e6;
    state.counters["json_chunks/s"] = runs * kChunks / parseSeconds;
    state.counters["read_chunks/s"] = runs * kChunks / readSeconds;
    state.counters["read_MB/s"] = runs * double(corpus.body.size()) / readSeconds / 1e6;
    state.counters["read/json"] = parseSeconds / readSeconds;
}

void BM_FrameEventStreamVersusMemchrSplit(benchmark::State& state) {
    constexpr int kRounds = 40;
    const Corpus& corpus = Corpus::get();
    SteadyClock::duration splitting{};
    SteadyClock::duration framing{};
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            splitting += timed([&] { return memchrLines(corpus); });
            framing += timed([&] { return frameStream(corpus); });
        }
    }
    const double bytes = double(state.iterations()) * kRounds * double(corpus.body.size());
    const double splitSeconds = std::chrono::duration<double>(splitting).count();
    const double frameSeconds = std::chrono::duration<double>(framing).count();
    state.counters["memchr_MB/s"] = bytes / splitSeconds / 1e6;
    state.counters["frame_MB/s"] = bytes / frameSeconds / 1e6;
    state.counters["frame/memchr"] = splitSeconds / frameSeconds;
}

// From a piece's arrival at the reader to each chunk it completes coming out, over the whole body.
void BM_ChunkDeliveryAfterItsLastByte(benchmark::State& state) {
    const Corpus& corpus = Corpus::get();
    std::vector<double> delays;
    for (auto _ : state) {
        delays.clear();
        EventStreamReader reader(readerSettings());
        for (const QByteArray& piece : corpus.pieces) {
            const auto arrived = SteadyClock::now();
            reader.append(piece);
            while (std::optional<Chunk> chunk = reader.next()) {
                delays.push_back(
                    std::chrono::duration<double, std::micro>(SteadyClock::now() - arrived).count());
                benchmark::DoNotOptimize(*chunk);
            }
        }
    }
    state.counters["chunks"] = double(delays.size());
    addPercentiles(state, delays, "");
}

// The same over a real connection: a server thread writes each chunk's event in one to three
// pieces, notes when its last byte went out and pauses half a millisecond; the provider client
// reads the body on the event loop and notes when each piece reaches the reader and when each
// chunk comes out. The write-to-delivery figures add the loopback, the network thread and the
// scheduling of both threads on a shared machine.
constexpr int kPacedChunks = 2000;

void serveEvents(std::promise<quint16>* port, std::vector<SteadyClock::time_point>* sent) {
    QTcpServer server;
    server.setProxy(QNetworkProxy::NoProxy);
    server.listen(QHostAddress::LocalHost);
    port->set_value(server.serverPort());
    if (!server.waitForNewConnection(10000)) {
        return;
    }
    QTcpSocket* socket = server.nextPendingConnection();
    // Each piece leaves at once, as from a streaming server (no waiting for the client's ack).
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    QByteArray request;
    while (!request.contains("\r\n\r\n") && socket->waitForReadyRead(10000)) {
        request += socket->readAll();
    }
    const Corpus& corpus = Corpus::get();
    QByteArray body;
    for (int i = 0; i < kPacedChunks; ++i) {
        body += "data: " + QByteArray::fromStdString(corpus.payloads[std::size_t(i)]) + "\n\n";
    }
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nContent-Length: " +
                  QByteArray::number(body.size()) + "\r\n\r\n");
    socket->waitForBytesWritten(1000);
    std::mt19937 random(5);
    for (int i = 0; i < kPacedChunks; ++i) {
        const QByteArray event =
            "data: " + QByteArray::fromStdString(corpus.payloads[std::size_t(i)]) + "\n\n";
        const int parts = std::uniform_int_distribution<int>(1, 3)(random);
        for (int part = 0; part < parts; ++part) {
            const qsizetype from = event.size() * part / parts;
            const qsizetype to = event.size() * (part + 1) / parts;
            socket->write(event.mid(from, to - from));
            socket->flush();
        }
        (*sent)[std::size_t(i)] = SteadyClock::now();
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    socket->waitForBytesWritten(1000);
    socket->waitForDisconnected(2000);
}

// Notes when each piece of the body reaches the reader.
qd::tessary::ByteStream timestamped(qd::tessary::ByteStream body, SteadyClock::time_point* arrived) {
    for (auto it = co_await body.begin(); it != body.end(); co_await ++it) {
        *arrived = SteadyClock::now();
        co_yield *it;
    }
}

struct Deliveries {
    std::vector<SteadyClock::time_point> at;
    std::vector<double> afterArrivalUs;  // from the arrival of the piece that completed the chunk
};

QCoro::Task<> receiveEvents(quint16 port, Deliveries* deliveries, QEventLoop* loop) {
    qd::tessary::ProviderHttpSettings settings;
    settings.baseUrl = QStringLiteral("http://127.0.0.1:%1").arg(port);
    settings.headers.set("Content-Type", "application/json");
    qd::tessary::ByteStream body = co_await qd::tessary::ProviderHttpClient::postStream(
        settings, QStringLiteral("/chat/completions"), Json::object());
    SteadyClock::time_point arrived;
    qd::tessary::ChunkStream chunks =
        qd::tessary::readEventStream(timestamped(std::move(body), &arrived), readerSettings());
    for (auto it = co_await chunks.begin(); it != chunks.end(); co_await ++it) {
        const auto now = SteadyClock::now();
        deliveries->at.push_back(now);
        deliveries->afterArrivalUs.push_back(
            std::chrono::duration<double, std::micro>(now - arrived).count());
    }
    loop->quit();
}

void BM_ChunkDeliveryOverLoopback(benchmark::State& state) {
    std::vector<double> endToEnd;
    std::vector<double> afterArrival;
    for (auto _ : state) {
        std::vector<SteadyClock::time_point> sent(kPacedChunks);
        Deliveries deliveries;
        std::promise<quint16> port;
        std::future<quint16> portReady = port.get_future();
        std::thread server(serveEvents, &port, &sent);
        QEventLoop loop;
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        receiveEvents(portReady.get(), &deliveries, &loop);
        loop.exec();
        server.join();
        if (deliveries.at.size() != sent.size()) {
            state.SkipWithError("not every chunk arrived");
            return;
        }
        for (std::size_t i = 0; i < sent.size(); ++i) {
            endToEnd.push_back(std::chrono::duration<double, std::micro>(deliveries.at[i] - sent[i]).count());
        }
        afterArrival.insert(afterArrival.end(), deliveries.afterArrivalUs.begin(),
                            deliveries.afterArrivalUs.end());
    }
    state.counters["chunks"] = double(afterArrival.size());
    addPercentiles(state, afterArrival, "");
    addPercentiles(state, endToEnd, "write_to_delivery_");
}

}  // namespace

BENCHMARK(BM_ReadEventStreamVersusParsePayloads)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FrameEventStreamVersusMemchrSplit)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ChunkDeliveryAfterItsLastByte)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ChunkDeliveryOverLoopback)->Unit(benchmark::kMillisecond)->Iterations(1);
