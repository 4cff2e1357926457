#include "framework/core/text_checks.h"

#include <QString>

#include <benchmark/benchmark.h>

namespace {

// A near miss at the longest accepted length: many dotted labels and a last label ending in a
// digit, the input that makes a nested-quantifier domain pattern backtrack without end.
QString nearMiss() {
    QString domain;
    while (domain.size() < 180) {
        domain += QStringLiteral("b.");
    }
    return QString(64, u'a') + u'@' + domain + QStringLiteral("c1");
}

void BM_EmailCheckNearMiss(benchmark::State& state) {
    const QString address = nearMiss();
    for (auto _ : state) {
        benchmark::DoNotOptimize(qd::framework::isEmail(address));
    }
}
BENCHMARK(BM_EmailCheckNearMiss);

void BM_EmailCheckTypical(benchmark::State& state) {
    const QString address = QStringLiteral("zhang.san+research@mail.example.edu.cn");
    for (auto _ : state) {
        benchmark::DoNotOptimize(qd::framework::isEmail(address));
    }
}
BENCHMARK(BM_EmailCheckTypical);

// Far beyond any address: refused by length before the pattern runs.
void BM_EmailCheckOverlong(benchmark::State& state) {
    const QString address = QString(1 << 20, u'a') + QStringLiteral("@b.c");
    for (auto _ : state) {
        benchmark::DoNotOptimize(qd::framework::isEmail(address));
    }
}
BENCHMARK(BM_EmailCheckOverlong);

}  // namespace
