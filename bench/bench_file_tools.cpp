#include "framework/core/json.h"
#include "tessary/core/tool/tools/glob_tool.h"
#include "tessary/core/tool/tools/grep_tool.h"
#include "tessary/core/tool/tools/read_tool.h"
#include "tessary/core/tool/truncation/output_truncator.h"
#include "testing/run_task.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

// Goals for the agent's file tools:
// - grep and glob over a 50k-file tree, beside a large folder (node_modules-like, searched too), stay
//   within 3x of GNU grep -r single-threaded on the same tree; ripgrep (-j1, ignoring nothing) and
//   find are measured beside them;
// - a 2000-line window read from a 10 MB file stays within 2x of `sed -n`.
// The external programs include their start-up, as a user running them would see it.

namespace {

using qd::framework::Json;
using namespace qd::tessary;

struct Fixture {
    QTemporaryDir dir;
    QString tree;
    QString bigFile;

    Fixture() {
        tree = dir.filePath("tree");
        // 50 000 small source-like files in 500 folders; every 5000th holds the needle.
        for (int d = 0; d < 500; ++d) {
            const QString folder = QString("%1/src/pkg%2/sub%3").arg(tree).arg(d / 20).arg(d);
            QDir().mkpath(folder);
            for (int f = 0; f < 100; ++f) {
                const int n = d * 100 + f;
                QFile file(QString("%1/file%2.%3").arg(folder).arg(f).arg(f % 2 ? "md" : "ts"));
                file.open(QIODevice::WriteOnly);
                QByteArray body;
                for (int line = 0; line < 20; ++line) {
                    body += "const value" + QByteArray::number(line) + " = compute(" + QByteArray::number(n) +
                            ");\n";
                }
                if (n % 5000 == 0) {
                    body += "// NEEDLE_MARKER here\n";
                }
                file.write(body);
            }
        }
        // The large folder beside it: 200 files of 200 KB.
        const QString modules = tree + "/node_modules/lib";
        QDir().mkpath(modules);
        const QByteArray chunk = QByteArray("module.exports = function () { return 42; };\n").repeated(4500);
        for (int f = 0; f < 200; ++f) {
            QFile file(QString("%1/m%2.js").arg(modules).arg(f));
            file.open(QIODevice::WriteOnly);
            file.write(chunk);
        }
        bigFile = dir.filePath("big.txt");
        QFile big(bigFile);
        big.open(QIODevice::WriteOnly);
        QByteArray text;
        for (int line = 0; text.size() < 10 * 1024 * 1024; ++line) {
            text += "line " + QByteArray::number(line) + " of the large file with some more text to read\n";
        }
        big.write(text);
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void runProgram(benchmark::State& state, const QString& program, const QStringList& arguments) {
    if (QStandardPaths::findExecutable(program).isEmpty()) {
        state.SkipWithError("program not installed");
        return;
    }
    for (auto _ : state) {
        QProcess process;
        process.start(program, arguments);
        process.waitForFinished(120000);
        benchmark::DoNotOptimize(process.readAllStandardOutput().size());
    }
}

void BM_GrepTool(benchmark::State& state) {
    Fixture& f = fixture();
    GrepTool tool(HostScope{f.tree, {}});
    for (auto _ : state) {
        const auto result = qd::test::runTask(
            tool.execute(Json{{"pattern", "NEEDLE_MARKER"}, {"maxResults", 100000}}, ToolContext{}), 600000);
        benchmark::DoNotOptimize(result.output.size());
    }
}
BENCHMARK(BM_GrepTool)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_GnuGrep(benchmark::State& state) {
    runProgram(state, "grep", {"-r", "-n", "NEEDLE_MARKER", fixture().tree});
}
BENCHMARK(BM_GnuGrep)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_RipgrepSingleThread(benchmark::State& state) {
    runProgram(state, "rg", {"-j1", "-uuu", "-n", "NEEDLE_MARKER", fixture().tree});
}
BENCHMARK(BM_RipgrepSingleThread)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_GlobTool(benchmark::State& state) {
    Fixture& f = fixture();
    GlobTool tool(HostScope{f.tree, {}});
    for (auto _ : state) {
        const auto result =
            qd::test::runTask(tool.execute(Json{{"pattern", "**/*.md"}}, ToolContext{}), 600000);
        benchmark::DoNotOptimize(result.output.size());
    }
}
BENCHMARK(BM_GlobTool)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_GnuFind(benchmark::State& state) {
    runProgram(state, "find", {fixture().tree, "-name", "*.md", "-type", "f"});
}
BENCHMARK(BM_GnuFind)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_ReadToolWindow(benchmark::State& state) {
    Fixture& f = fixture();
    ReadTool tool(HostScope{QFileInfo(f.bigFile).absolutePath(), {}},
                  std::make_shared<OutputTruncator>(QDir(QDir::tempPath()).filePath("qd-bench-spill")));
    for (auto _ : state) {
        const auto result = qd::test::runTask(tool.execute(
            Json{{"filePath", f.bigFile.toStdString()}, {"offset", 100000}, {"limit", 2000}}, ToolContext{}));
        benchmark::DoNotOptimize(result.output.size());
    }
}
BENCHMARK(BM_ReadToolWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

void BM_SedWindow(benchmark::State& state) {
    runProgram(state, "sed", {"-n", "100001,102000p", fixture().bigFile});
}
BENCHMARK(BM_SedWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

}  // namespace
