#include "framework/core/clock.h"
#include "tessary/core/session/session_manager.h"
#include "tessary/core/session/session_storage.h"
#include "tessary/core/tool/tool_manager.h"
#include "tessary/stores/chat_store.h"
#include "tessary/stores/message_store.h"
#include "tessary/widgets/chat_panel/chat_panel.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

// Goal for the chat pane while an answer streams in (50 fragments a second): the pane's work per
// fragment (renderable filter, grouping, token sum, list update with layout and paint) in a
// conversation of 2,000 messages costs no more than 2× the same in one of 20 messages. Both panes
// stream alternately within one iteration, so load on a shared machine falls on both alike; the
// counters give the time per fragment of each and their ratio.

namespace {

using namespace qd::tessary;
using SteadyClock = std::chrono::steady_clock;

constexpr int kFragmentsPerRound = 25;

ChatMessage message(int i) {
    ChatMessage m;
    m.id = QStringLiteral("m%1").arg(i);
    m.timestamp = QDateTime::fromMSecsSinceEpoch(1700000000000LL + i);
    switch (i % 4) {
    case 0:
        m.role = QStringLiteral("user");
        m.content = QStringLiteral("第 %1 个问题：这周的睡眠和心率有什么变化？").arg(i);
        break;
    case 1:
        m.role = QStringLiteral("assistant");
        m.content = QStringLiteral("## 小结\n\n平均睡眠 **6.%1 小时**，夜间静息心率 7%1。\n\n- 入睡推迟\n- 周末补觉").arg(i % 10);
        break;
    case 2:
        m.role = QStringLiteral("tool");
        m.content = QStringLiteral("Found %1 records").arg(i);
        break;
    default:
        m.role = QStringLiteral("assistant");
        m.content = QStringLiteral("已完成第 %1 步。").arg(i);
        break;
    }
    return m;
}

// One pane over its own conversation of `count` messages, the last one streaming.
struct StreamingPane {
    explicit StreamingPane(int count) {
        MessageStore::Options options;
        store = std::make_unique<MessageStore>(tools, options, clock);
        for (int i = 0; i < count - 1; ++i) {
            store->chatStore().addMessage(message(i));
        }
        ChatMessage answer = message(1);
        answer.id = QStringLiteral("streaming");
        answer.content = QStringLiteral("正在分析");
        answer.isStreaming = true;
        store->chatStore().addMessage(answer);
        sessions = std::make_shared<SessionManager>(QStringLiteral("sandbox_bench"), storage, clock);
        ChatPanelOptions paneOptions;
        paneOptions.sessionManager = sessions;
        paneOptions.clock = &clock;
        pane = std::make_unique<ChatPanel>(*store, nullptr, paneOptions);
        pane->resize(760, 640);
        pane->show();
        QApplication::processEvents();
    }

    // Seconds for `fragments` fragments, each followed by the event loop's layout and paint.
    double stream(int fragments) {
        const auto start = SteadyClock::now();
        for (int i = 0; i < fragments; ++i) {
            store->chatStore().appendToAssistantMessage(QStringLiteral("streaming"), QStringLiteral("然后睡眠效率下降，"),
                                                        {}, false);
            QApplication::processEvents();
        }
        return std::chrono::duration<double>(SteadyClock::now() - start).count();
    }

    QTemporaryDir dir;
    qd::framework::Clock& clock = qd::framework::Clock::system();
    SessionStorage storage{dir.path() + QStringLiteral("/sessions.db")};
    ToolManager tools{clock};
    std::unique_ptr<MessageStore> store;
    std::shared_ptr<SessionManager> sessions;
    std::unique_ptr<ChatPanel> pane;
};

void BM_ChatPaneStreamingFragment(benchmark::State& state) {
    StreamingPane small(20);
    StreamingPane large(2000);
    double smallSeconds = 0;
    double largeSeconds = 0;
    qint64 fragments = 0;
    for (auto _ : state) {
        smallSeconds += small.stream(kFragmentsPerRound);
        largeSeconds += large.stream(kFragmentsPerRound);
        fragments += kFragmentsPerRound;
    }
    state.counters["us_per_fragment_20"] = smallSeconds / double(fragments) * 1e6;
    state.counters["us_per_fragment_2000"] = largeSeconds / double(fragments) * 1e6;
    state.counters["ratio_2000_to_20"] = largeSeconds / smallSeconds;
}
BENCHMARK(BM_ChatPaneStreamingFragment)->Unit(benchmark::kMillisecond)->Iterations(8);

}  // namespace
