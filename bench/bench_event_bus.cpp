#include "framework/core/event_bus.h"

#include <QString>
#include <QVariant>

#include <benchmark/benchmark.h>

namespace {

using qd::framework::EventBus;
using qd::framework::EventListener;

qsizetype receivedLength = 0;

// Shaped like a real listener: it takes the text out of the argument and uses it.
void onToast(const QVariant& argument) {
    const QString text = argument.toString();
    receivedLength += text.size();
    benchmark::DoNotOptimize(receivedLength);
}

constexpr int kEmissions = 1'000'000;

// The baseline: the same listener called without the bus.
void BM_ListenerCalledDirectly(benchmark::State& state) {
    const EventListener listener(&onToast);
    const QVariant argument(QStringLiteral("已复制到剪贴板"));
    for (auto _ : state) {
        listener(argument);
    }
}
BENCHMARK(BM_ListenerCalledDirectly)->Iterations(kEmissions);

// One listener, logging off (the default).
void BM_EmitToOneListener(benchmark::State& state) {
    EventBus& bus = EventBus::instance();
    const QString name = QStringLiteral("bench_toast");
    const EventListener listener(&onToast);
    bus.on(name, listener);
    const QVariant argument(QStringLiteral("已复制到剪贴板"));
    for (auto _ : state) {
        bus.emitEvent(name, argument);
    }
    bus.off(name, listener);
}
BENCHMARK(BM_EmitToOneListener)->Iterations(kEmissions);

// A name nobody listens to: the cost of the lookup alone.
void BM_EmitWithoutListeners(benchmark::State& state) {
    EventBus& bus = EventBus::instance();
    const QString name = QStringLiteral("bench_unheard");
    const QVariant argument(QStringLiteral("已复制到剪贴板"));
    for (auto _ : state) {
        bus.emitEvent(name, argument);
    }
}
BENCHMARK(BM_EmitWithoutListeners)->Iterations(kEmissions);

}  // namespace
