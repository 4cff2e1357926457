#include "framework/core/clock.h"
#include "framework/core/json.h"
#include "tessary/core/provider/providers/event_stream_reader.h"
#include "tessary/core/tool/tool_manager.h"
#include "tessary/stores/chat_store.h"
#include "tessary/stores/execution_store.h"

#include <QByteArray>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

// Goals for a streamed answer in a chat (the conversation loop's stream processor writing into the
// chat store, with observers on the message list and the streaming text):
// - a 200 KB answer in 40 000 fragments costs no more than 2× reading the same event stream with
//   readEventStream alone;
// - a 400 KB answer (80 000 fragments) costs no more than 2.2× the 200 KB one: the work per
//   fragment does not grow with the text so far (no copy of the whole text per fragment).
// The runs being compared alternate within one iteration, so load on a shared machine falls on
// all of them alike; the counters give the times and the two ratios.

namespace {

using qd::framework::Json;
using SteadyClock = std::chrono::steady_clock;

constexpr int kFragments200k = 40000;
constexpr int kPiece = 4096;

// An OpenAI-compatible event stream of `fragments` answer fragments of five characters each.
QByteArray answerStream(int fragments) {
    QByteArray body;
    body.reserve(qsizetype(fragments) * 150);
    const char* const words[] = {"sleep", "mood ", "hrv  ", "score", "night"};
    for (int i = 0; i < fragments; ++i) {
        const Json chunk{{"id", "chatcmpl-bench"},
                         {"object", "chat.completion.chunk"},
                         {"choices", Json::array({Json{{"index", 0},
                                                       {"delta", {{"content", words[i % 5]}}},
                                                       {"finish_reason", nullptr}}})}};
        body += "data: " + QByteArray::fromStdString(chunk.dump()) + "\n\n";
    }
    const Json finish{{"id", "chatcmpl-bench"},
                      {"choices", Json::array({Json{{"index", 0}, {"delta", Json::object()}, {"finish_reason", "stop"}}})}};
    body += "data: " + QByteArray::fromStdString(finish.dump()) + "\n\ndata: [DONE]\n\n";
    return body;
}

qd::tessary::ByteStream pieces(const QByteArray* body) {
    for (qsizetype at = 0; at < body->size(); at += kPiece) {
        co_yield body->mid(at, kPiece);
    }
}

qd::tessary::ChunkStream chunksOf(const QByteArray* body) {
    return qd::tessary::readEventStream(pieces(body), qd::tessary::EventStreamSettings{});
}

QCoro::Task<> readOnly(const QByteArray* body, std::size_t* count) {
    qd::tessary::ChunkStream chunks = chunksOf(body);
    for (auto it = co_await chunks.begin(); it != chunks.end(); co_await ++it) {
        ++*count;
    }
}

QCoro::Task<> intoChat(qd::tessary::ExecutionStore* store, qd::tessary::ExecutionStore::StreamTarget target,
                       const QByteArray* body) {
    co_await store->processStreamWithBuffer(std::move(target), chunksOf(body));
}

void finish(QCoro::Task<> task) {
    if (!task.isReady()) {
        QEventLoop loop;
        auto waiter = [](QCoro::Task<> inner, QEventLoop* l) -> QCoro::Task<> {
            co_await std::move(inner);
            l->quit();
        }(std::move(task), &loop);
        if (!waiter.isReady()) {
            loop.exec();
        }
    }
}

double millisecondsOf(SteadyClock::time_point start) {
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
}

// One chat with its store and observers, fed one answer; the time of the feeding.
double streamIntoChat(const QByteArray& body, std::size_t* observed) {
    qd::framework::Clock& clock = qd::framework::Clock::system();
    qd::tessary::ToolManager tools(clock);
    qd::tessary::ChatStore chat(nullptr, nullptr, clock);
    qd::tessary::ExecutionStore store(nullptr, chat, nullptr, tools, clock);
    qd::tessary::ChatMessage placeholder;
    placeholder.id = chat.generateId();
    placeholder.role = QStringLiteral("assistant");
    placeholder.isStreaming = true;
    chat.addMessage(placeholder);
    const auto onMessages = qd::framework::observe(chat.messages(), nullptr, [&chat, observed] {
        *observed += std::size_t(chat.messages().get().last().content.size());
    });
    const auto onText = qd::framework::observe(store.currentStreamingResponse(), nullptr, [&store, observed] {
        *observed += std::size_t(store.currentStreamingResponse().get().size());
    });
    const quint64 generation = store.beginGeneration();
    const auto start = SteadyClock::now();
    finish(intoChat(&store,
                    {placeholder.id, QStringLiteral("stream:bench"), generation, QStringLiteral("m"),
                     QStringLiteral("p"), std::nullopt, std::nullopt, nullptr},
                    &body));
    const double ms = millisecondsOf(start);
    if (chat.messages().get().last().content.size() != body.count("\"content\"") * 5) {
        throw std::runtime_error("the answer did not arrive whole");
    }
    return ms;
}

void BM_StreamedAnswerIntoChat(benchmark::State& state) {
    const QByteArray body200 = answerStream(kFragments200k);
    const QByteArray body400 = answerStream(2 * kFragments200k);
    double read = 0;
    double chat200 = 0;
    double chat400 = 0;
    std::size_t sink = 0;
    for (auto _ : state) {
        auto start = SteadyClock::now();
        std::size_t count = 0;
        finish(readOnly(&body200, &count));
        read += millisecondsOf(start);
        sink += count;
        chat200 += streamIntoChat(body200, &sink);
        chat400 += streamIntoChat(body400, &sink);
    }
    benchmark::DoNotOptimize(sink);
    const double n = double(state.iterations());
    state.counters["read_200k_ms"] = read / n;
    state.counters["chat_200k_ms"] = chat200 / n;
    state.counters["chat_400k_ms"] = chat400 / n;
    state.counters["chat_vs_read"] = chat200 / read;
    state.counters["400k_vs_200k"] = chat400 / chat200;
}
BENCHMARK(BM_StreamedAnswerIntoChat)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
