#include "framework/core/json_parse.h"
#include "tessary/widgets/chat_bubble.h"
#include "tessary/widgets/chat_view_services.h"
#include "tessary/widgets/tool/tool_timeline_records.h"

#include <benchmark/benchmark.h>

#include <QHash>

namespace {

using qd::framework::Json;
using namespace qd::tessary;

const QString kAnswer = QStringLiteral(
    "## 睡眠概况\n\n上周平均睡眠 **6.1 小时**[^1]，较前一周减少 0.8 小时；夜间静息心率升高到 78[^2]。\n\n"
    "- 入睡时间推迟约 40 分钟\n- 周末补觉明显\n- 午睡次数增加\n\n| 日期 | 小时 |\n|---|---|\n| 周一 | 6.5 |\n| 周二 | 5.8 |\n\n"
    "## 数据来源\n[^1]: `workspace://data/sleep.csv` | L3-7 | 平均 6.1 小时\n"
    "[^2]: `workspace://data/hr.csv` | L5 | 静息心率 78\n");

ChatMessage make(int i) {
    ChatMessage m;
    m.id = QStringLiteral("m%1").arg(i);
    m.timestamp = QDateTime::fromMSecsSinceEpoch(1700000000000LL + i);
    switch (i % 3) {
        case 0:
            m.role = QStringLiteral("user");
            m.content = QStringLiteral("第 %1 个问题：请看附件").arg(i);
            m.metadata = qd::framework::parseJson(
                QStringLiteral(R"({"attachments": [{"name": "f%1.pdf", "localPath": "/tmp/bench-missing/f%1.pdf"}]})")
                    .arg(i)
                    .toStdString());
            break;
        case 1:
            m.role = QStringLiteral("assistant");
            m.content = kAnswer;
            break;
        default:
            m.role = QStringLiteral("tool");
            m.content = QStringLiteral("✅ File written: workspace://artifacts/r%1.md").arg(i);
            break;
    }
    return m;
}

// A conversation of 500 messages whose last one is the answer being streamed.
QList<ChatMessage> conversation() {
    QList<ChatMessage> messages;
    for (int i = 0; i < 499; ++i) {
        messages << make(i);
    }
    ChatMessage streaming = make(1);
    streaming.id = QStringLiteral("streaming");
    streaming.content = kAnswer.left(400);
    streaming.isStreaming = true;
    messages << streaming;
    return messages;
}

const QString kFragment = QStringLiteral("然后，睡眠效率下降到 82%，");
constexpr int kFragmentsPerRound = 100;

// One fragment of the streamed answer reaching a column of 500 bubbles: only the last bubble
// changes, in place.
void BM_ChatColumn_StreamFragment(benchmark::State& state) {
    chatViewServices().localAccess = [](const QString&) { return false; };
    QList<ChatMessage> messages = conversation();
    const ChatMessage start = messages.last();
    ChatMessageColumn column;
    column.setMessages(messages);
    int fragments = 0;
    for (auto _ : state) {
        if (++fragments % kFragmentsPerRound == 0) {
            state.PauseTiming();
            messages.last() = start;
            column.setMessages(messages);
            state.ResumeTiming();
        }
        messages.last().content += kFragment;
        column.setMessages(messages);
    }
    state.counters["bubbles"] = double(column.count());
}
BENCHMARK(BM_ChatColumn_StreamFragment)->Unit(benchmark::kMicrosecond);

// The baseline: building the streaming bubble alone from its message, at the same lengths.
void BM_ChatBubble_RebuildStreaming(benchmark::State& state) {
    chatViewServices().localAccess = [](const QString&) { return false; };
    ChatMessage message = conversation().last();
    const ChatMessage start = message;
    int fragments = 0;
    for (auto _ : state) {
        if (++fragments % kFragmentsPerRound == 0) {
            message = start;
        }
        message.content += kFragment;
        ChatBubble bubble(message, true);
        benchmark::DoNotOptimize(bubble.markdown());
    }
}
BENCHMARK(BM_ChatBubble_RebuildStreaming)->Unit(benchmark::kMicrosecond);

constexpr int kCalls = 5000;

QList<ToolCallRecord> history() {
    QList<ToolCallRecord> records;
    for (int i = 0; i < kCalls; ++i) {
        ToolCallRecord record;
        record.id = QStringLiteral("call_%1").arg(i);
        record.toolName = i % 2 ? QStringLiteral("read_file") : QStringLiteral("bash");
        record.isSuccess = true;
        records << record;
    }
    return records;
}

QStringList callIds() {
    QStringList ids;
    for (int i = kCalls - 1; i >= 0; --i) {
        ids << QStringLiteral("call_%1").arg(i);
    }
    return ids;
}

// A timeline card's record lookup for 5,000 steps over 5,000 call records.
void BM_Timeline_FindRecords(benchmark::State& state) {
    const ToolCallIndex index(history());
    const QStringList ids = callIds();
    for (auto _ : state) {
        for (const QString& id : ids) {
            benchmark::DoNotOptimize(index.find(id));
        }
    }
    state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_Timeline_FindRecords)->Unit(benchmark::kMicrosecond);

// The baseline: one hash lookup per step.
void BM_Timeline_HashLookups(benchmark::State& state) {
    QHash<QString, int> hash;
    const QList<ToolCallRecord> records = history();
    for (int i = 0; i < records.size(); ++i) {
        hash.insert(records[i].id, i);
    }
    const QStringList ids = callIds();
    for (auto _ : state) {
        for (const QString& id : ids) {
            benchmark::DoNotOptimize(hash.constFind(id));
        }
    }
    state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_Timeline_HashLookups)->Unit(benchmark::kMicrosecond);

// For scale: the index built again (once per change of the history) and whole steps resolved
// (names, argument texts, summaries).
void BM_Timeline_ReindexAndResolve(benchmark::State& state) {
    const QList<ToolCallRecord> records = history();
    QList<ChatMessage> messages;
    for (int i = 0; i < kCalls; ++i) {
        ChatMessage m;
        m.id = QStringLiteral("t%1").arg(i);
        m.role = QStringLiteral("tool");
        m.toolCallId = QStringLiteral("call_%1").arg(i);
        m.content = QStringLiteral("<file path=\"docs/a%1.md\" lines=\"20\" shown=\"20\">\n1| x").arg(i);
        messages << m;
    }
    for (auto _ : state) {
        const ToolCallIndex index(records);
        benchmark::DoNotOptimize(resolveToolSteps(messages, index));
    }
    state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_Timeline_ReindexAndResolve)->Unit(benchmark::kMillisecond);

}  // namespace
