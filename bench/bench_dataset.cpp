#include "framework/core/json.h"
#include "models/dataset/dataset_file.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <random>
#include <string>

// Goals for the training-dataset console's rows:
// - loading a 100 MB JSON-lines dataset (~200k chat rows) in a background worker runs at no less
//   than half the rate of the JSON parser alone on the same bytes;
// - a keyword search (`contains` on every row, through `rowsContaining`) over the loaded rows runs
//   at no less than half the rate of `grep -F` over the same file.
// Each iteration times both sides of a comparison back to back, so load on a shared machine falls
// on both alike; the counters give both rates and their ratio.

namespace {

using qd::framework::Json;
using qd::models::DatasetFile;
using qd::models::DatasetFormat;
using qd::models::DatasetKeywords;
using qd::models::DatasetLoad;
using SteadyClock = std::chrono::steady_clock;

constexpr qint64 kTargetBytes = 100LL * 1024 * 1024;

const char* const kPhrases[] = {
    "患者自述近两周入睡困难，夜间易醒，",
    "晨起后精神差，白天注意力不集中。",
    "既往有高血压病史，规律服药。",
    "请问最近情绪如何？是否有持续的低落感？",
    "建议记录睡眠日记并在下次随访时带来。",
    "The patient reports mild anxiety ",
    "and reduced appetite over the last week. ",
    "量表评分提示中度抑郁症状，",
    "需要结合临床访谈进一步评估。",
    "心率变异性下降，夜间血氧饱和度正常。",
    "暂无自伤念头，家属陪同就诊。",
    "Follow-up in two weeks; ",
};

std::string makeRow(std::mt19937& random) {
    std::uniform_int_distribution<int> phrase(0, int(std::size(kPhrases)) - 1);
    std::uniform_int_distribution<int> count(1, 4);
    auto text = [&] {
        std::string s;
        const int n = count(random);
        for (int i = 0; i < n; ++i) {
            s += kPhrases[phrase(random)];
        }
        return s;
    };
    Json messages = Json::array();
    messages.push_back({{"role", "system"}, {"content", "你是一名精神科随访助手。"}});
    const int turns = 1 + int(random() % 2);
    for (int t = 0; t < turns; ++t) {
        messages.push_back({{"role", "user"}, {"content", text()}});
        messages.push_back({{"role", "assistant"}, {"content", text()}});
    }
    if (random() % 100 == 0) {
        messages[1]["content"] = messages[1]["content"].get<std::string>() + "伴有阵发性心悸";
    }
    Json row = {{"messages", std::move(messages)}};
    return row.dump();
}

// One dataset file for the whole run.
struct Dataset {
    QTemporaryDir dir;
    QString path;
    QByteArray bytes;
    qint64 rows = 0;

    Dataset() {
        path = dir.filePath(QStringLiteral("bench_dataset.jsonl"));
        std::mt19937 random(20240115);
        bytes.reserve(kTargetBytes + 4096);
        while (bytes.size() < kTargetBytes) {
            bytes += QByteArray::fromStdString(makeRow(random));
            bytes += '\n';
            ++rows;
        }
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            qFatal("cannot write the benchmark dataset");
        }
    }
};

Dataset& dataset() {
    static Dataset d;
    return d;
}

double seconds(SteadyClock::duration d) {
    return std::chrono::duration<double>(d).count();
}

void parseLines(const QByteArray& bytes, benchmark::State& state) {
    const char* p = bytes.constData();
    const char* end = p + bytes.size();
    while (p < end) {
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)));
        const char* lineEnd = nl ? nl : end;
        Json row = Json::parse(p, lineEnd);
        benchmark::DoNotOptimize(row);
        p = lineEnd + 1;
    }
    (void)state;
}

void BM_DatasetLoadVsJsonParse(benchmark::State& state) {
    Dataset& d = dataset();
    double parseSeconds = 0;
    double loadSeconds = 0;
    for (auto _ : state) {
        const auto t0 = SteadyClock::now();
        parseLines(d.bytes, state);
        const auto t1 = SteadyClock::now();
        DatasetLoad load = DatasetFile::loadInBackground(d.path, DatasetFormat::openAI).result();
        const auto t2 = SteadyClock::now();
        if (load.rows.size() != d.rows || !load.errors.isEmpty()) {
            state.SkipWithError("the dataset did not load whole");
            return;
        }
        parseSeconds += seconds(t1 - t0);
        loadSeconds += seconds(t2 - t1);
    }
    const double mb = double(d.bytes.size()) * double(state.iterations()) / 1e6;
    state.counters["rows"] = double(d.rows);
    state.counters["parse_MBps"] = mb / parseSeconds;
    state.counters["load_MBps"] = mb / loadSeconds;
    state.counters["load_vs_parse"] = parseSeconds / loadSeconds;
}
BENCHMARK(BM_DatasetLoadVsJsonParse)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_DatasetContainsVsGrep(benchmark::State& state) {
    Dataset& d = dataset();
    const DatasetLoad load = DatasetFile::load(d.path, DatasetFormat::openAI);
    const QString keyword = QStringLiteral("心悸");
    double grepSeconds = 0;
    double containsSeconds = 0;
    qint64 grepMatches = 0;
    qint64 matches = 0;
    for (auto _ : state) {
        const auto t0 = SteadyClock::now();
        QProcess grep;
        grep.start(QStringLiteral("grep"), {QStringLiteral("-F"), QStringLiteral("-c"), keyword, d.path});
        if (!grep.waitForFinished(60000)) {
            state.SkipWithError("grep did not finish");
            return;
        }
        grepMatches = grep.readAllStandardOutput().trimmed().toLongLong();
        const auto t1 = SteadyClock::now();
        matches = qd::models::rowsContaining(load.rows, DatasetKeywords(keyword)).size();
        const auto t2 = SteadyClock::now();
        grepSeconds += seconds(t1 - t0);
        containsSeconds += seconds(t2 - t1);
    }
    if (matches != grepMatches) {
        state.SkipWithError("contains and grep disagree");
        return;
    }
    const double mb = double(d.bytes.size()) * double(state.iterations()) / 1e6;
    state.counters["matches"] = double(matches);
    state.counters["grep_MBps"] = mb / grepSeconds;
    state.counters["contains_MBps"] = mb / containsSeconds;
    state.counters["contains_vs_grep"] = grepSeconds / containsSeconds;
}
BENCHMARK(BM_DatasetContainsVsGrep)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
