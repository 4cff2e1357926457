// The file previews' speed goals: a 100 MB CSV shows its first 200 rows in at most twice the time
// of a 1 MB file, its rows are counted off the UI thread at no less than 0.3× the speed of a plain
// memchr line count, and a 20 MB file opens with a longest UI stall no more than twice that of a
// 20 KB file.

#include "tessary/widgets/chat_view_services.h"
#include "tessary/widgets/resource/csv_preview_data.h"
#include "tessary/widgets/resource/file_content_loader.h"
#include "tessary/widgets/resource/file_preview_panel.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cstring>

namespace {

using namespace qd::tessary;

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

// A CSV file of about `bytes` bytes: an id, a quoted text with a comma and a few numbers per row.
QString csvFile(qint64 bytes) {
    const QString path = folder().path() + QStringLiteral("/rows_%1.csv").arg(bytes);
    if (QFile::exists(path)) {
        return path;
    }
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QByteArray chunk;
    chunk += "id,name,sleep_hours,heart_rate,note\n";
    qint64 written = 0;
    for (qint64 row = 1; written < bytes; ++row) {
        chunk += QByteArray::number(row) + ",\"受试者 " + QByteArray::number(row % 997) + ", 第 2 组\"," +
                 QByteArray::number(6 + row % 3) + ".5," + QByteArray::number(60 + row % 30) + ",正常\n";
        if (chunk.size() > (1 << 20)) {
            written += file.write(chunk);
            chunk.clear();
        }
    }
    file.write(chunk);
    return path;
}

QString textFile(qint64 bytes) {
    const QString path = folder().path() + QStringLiteral("/text_%1.log").arg(bytes);
    if (!QFile::exists(path)) {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        const QByteArray line = "2026-03-02 08:00:01 INFO 采集 睡眠 数据 同步完成 device=ring-01\n";
        for (qint64 n = 0; n < bytes; n += line.size()) {
            file.write(line);
        }
    }
    return path;
}

WorkspaceFile workspaceFile(const QString& path) {
    WorkspaceFile file;
    file.path = path;
    file.name = QFileInfo(path).fileName();
    file.id = file.name;
    return file;
}

void allowEverything() {
    chatViewServices().localAccess = [](const QString&) { return true; };
}

// From opening a CSV file in the panel until its table with 200 rows is on screen.
void BM_CsvFirstRows(benchmark::State& state) {
    allowEverything();
    const QString path = csvFile(state.range(0));
    for (auto _ : state) {
        FilePreviewPanel panel(workspaceFile(path));
        panel.resize(900, 600);
        while (panel.content() == nullptr || panel.content()->findChild<QTableWidget*>() == nullptr) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        benchmark::DoNotOptimize(panel.content());
        state.PauseTiming();
        // The row count goes on in the background; let it end before the next round.
        while (panel.state().pendingLoads() > 0) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CsvFirstRows)->Arg(1 << 20)->Arg(100 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

// Counting every record of a 100 MB CSV file (quotes respected), as the panel's worker does.
void BM_CsvCountRows(benchmark::State& state) {
    const QString path = csvFile(100 << 20);
    const qint64 size = QFileInfo(path).size();
    for (auto _ : state) {
        benchmark::DoNotOptimize(file_content_loader::countCsvRows(path));
    }
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_CsvCountRows)->Unit(benchmark::kMillisecond)->UseRealTime();

// The yardstick: counting the line breaks of the same mapped file with memchr.
void BM_MemchrLineCount(benchmark::State& state) {
    const QString path = csvFile(100 << 20);
    const qint64 size = QFileInfo(path).size();
    for (auto _ : state) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        const char* data = reinterpret_cast<const char*>(file.map(0, size));
        const char* end = data + size;
        qint64 lines = 0;
        for (const char* p = data; p < end;) {
            const void* hit = std::memchr(p, '\n', size_t(end - p));
            if (hit == nullptr) {
                break;
            }
            ++lines;
            p = static_cast<const char*>(hit) + 1;
        }
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_MemchrLineCount)->Unit(benchmark::kMillisecond)->UseRealTime();

// The longest gap between two turns of the event loop while a text file opens and shows.
void BM_OpenStall(benchmark::State& state) {
    allowEverything();
    const QString path = textFile(state.range(0));
    double worst = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        qint64 last = 0;
        qint64 longest = 0;
        QTimer probe;
        probe.setInterval(0);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            longest = std::max(longest, now - last);
            last = now;
        });
        clock.start();
        probe.start();
        {
            const qint64 before = clock.nsecsElapsed();
            FilePreviewPanel panel(workspaceFile(path));
            panel.resize(900, 600);
            longest = std::max(longest, clock.nsecsElapsed() - before);
            last = clock.nsecsElapsed();
            while (panel.state().pendingLoads() > 0 || panel.state().selectedTab()->isLoading) {
                QApplication::processEvents(QEventLoop::AllEvents, 5);
            }
            QApplication::processEvents();
            longest = std::max(longest, clock.nsecsElapsed() - last);
        }
        probe.stop();
        worst = std::max(worst, double(longest) / 1e6);
        state.SetIterationTime(double(longest) / 1e9);
    }
    state.counters["longest_stall_ms"] = worst;
}
BENCHMARK(BM_OpenStall)->Arg(20 << 10)->Arg(20 << 20)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
