#include "tessary/core/vfs/vfs_context.h"
#include "tessary/core/workspace/workspace_tree_scanner.h"
#include "tessary/stores/workspace_store.h"
#include "testing/run_task.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/stat.h>

// Goals for the session file system:
// - rescanning a 20 000-file workspace into the store's tree stays within 2x of a plain QDirIterator
//   walk that reads one status per file;
// - resolving 100 000 virtual paths with the canonical confinement check stays within 3x of as many
//   QFileInfo::canonicalFilePath calls on the same host paths.

namespace {

using namespace qd::tessary;

constexpr int kFolders = 200;
constexpr int kFilesPerFolder = 100;
constexpr int kResolutions = 100'000;

struct Fixture {
    QTemporaryDir dir;
    QString root;
    QStringList virtualPaths;
    QStringList hostPaths;

    Fixture() {
        root = QFileInfo(dir.path()).canonicalFilePath() + "/ws";
        for (int d = 0; d < kFolders; ++d) {
            const QString folder = QString("%1/artifacts/part%2/d%3").arg(root).arg(d / 20).arg(d);
            QDir().mkpath(folder);
            for (int f = 0; f < kFilesPerFolder; ++f) {
                QFile file(QString("%1/note%2.md").arg(folder).arg(f));
                file.open(QIODevice::WriteOnly);
                file.write("# note\n");
            }
        }
        for (int i = 0; i < kResolutions; ++i) {
            const int d = i % kFolders;
            const QString rel =
                QString("artifacts/part%1/d%2/note%3.md").arg(d / 20).arg(d).arg(i % kFilesPerFolder);
            virtualPaths.append("workspace://" + rel);
            hostPaths.append(root + "/" + rel);
        }
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_WorkspaceRescan_Store(benchmark::State& state) {
    Fixture& f = fixture();
    WorkspaceStore store;
    for (auto _ : state) {
        qd::test::runTask(store.scanDirectory(f.root), 600000);
        benchmark::DoNotOptimize(store.directoryTree().get());
    }
    state.counters["files"] = double(store.directoryTree().get()->totalFileCount());
}
BENCHMARK(BM_WorkspaceRescan_Store)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_WorkspaceRescan_Scanner(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        benchmark::DoNotOptimize(WorkspaceTreeScanner().scan(f.root));
    }
}
BENCHMARK(BM_WorkspaceRescan_Scanner)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_WorkspaceRescan_QDirIteratorBaseline(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        qint64 total = 0;
        QDirIterator it(f.root, QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            struct stat info {};
            ::stat(QFile::encodeName(it.next()).constData(), &info);
            total += info.st_size;
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_WorkspaceRescan_QDirIteratorBaseline)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_Resolve100k_VFSContext(benchmark::State& state) {
    Fixture& f = fixture();
    VFSContext vfs("bench", VFSPolicy{}, f.root);
    vfs.initialize();
    for (auto _ : state) {
        for (const QString& path : f.virtualPaths) {
            benchmark::DoNotOptimize(vfs.resolve(path));
        }
    }
}
BENCHMARK(BM_Resolve100k_VFSContext)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_Resolve100k_CanonicalFilePathBaseline(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        for (const QString& path : f.hostPaths) {
            benchmark::DoNotOptimize(QFileInfo(path).canonicalFilePath());
        }
    }
}
BENCHMARK(BM_Resolve100k_CanonicalFilePathBaseline)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
