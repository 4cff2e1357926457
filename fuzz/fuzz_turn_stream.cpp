// A model's streamed answer as the conversation loop reads it: the input is the event-stream body.
// Whatever the chunks hold (wrong types, cut tool arguments, odd indexes), processing ends with a
// result or a failure the loop reports, never a crash. The tool manager has no tools registered, so
// a requested call only ever meets "not found".

#include "framework/core/clock.h"
#include "fuzz/fuzz_support.h"
#include "tessary/core/provider/providers/event_stream_reader.h"
#include "tessary/core/tool/tool_manager.h"
#include "tessary/stores/chat_store.h"
#include "tessary/stores/execution_store.h"

#include <QEventLoop>

using namespace qd::tessary;

namespace {

ByteStream bodyOf(QByteArray body) {
    co_yield body;
}

QCoro::Task<> process(ExecutionStore* store, ExecutionStore::StreamTarget target, QByteArray body, bool* done) {
    try {
        co_await store->processStreamWithBuffer(std::move(target),
                                                readEventStream(bodyOf(std::move(body)), EventStreamSettings{}));
    } catch (const std::exception&) {
        // The loop's failure path turns these into the friendly message.
    }
    *done = true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qd::fuzz::setUp(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qd::framework::Clock& clock = qd::framework::Clock::system();
    ToolManager tools(clock);
    ChatStore chat(nullptr, nullptr, clock);
    ExecutionStore store(nullptr, chat, nullptr, tools, clock);
    ChatMessage placeholder;
    placeholder.id = chat.generateId();
    placeholder.role = QStringLiteral("assistant");
    placeholder.isStreaming = true;
    chat.addMessage(placeholder);
    const quint64 generation = store.beginGeneration();
    bool done = false;
    auto task = process(&store,
                        {placeholder.id, QStringLiteral("stream:fuzz"), generation, QStringLiteral("m"),
                         QStringLiteral("p"), std::nullopt},
                        QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), &done);
    if (!done) {
        QEventLoop loop;
        while (!done) {
            loop.processEvents(QEventLoop::AllEvents, 10);
        }
    }
    (void)task;
    return 0;
}
