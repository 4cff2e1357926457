#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// Process start to first painted window of the real host program, offscreen, in a fresh home
// folder each time (so no stored preferences or token).
static void BM_HostStartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        QTemporaryDir home;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.path());
        env.insert("XDG_CONFIG_HOME", home.filePath(".config"));
        env.insert("XDG_DATA_HOME", home.filePath(".local/share"));
        env.insert("XDG_CACHE_HOME", home.filePath(".cache"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("QUILLONDESK_SNAPSHOT", home.filePath("frame.png"));

        QProcess host;
        host.setProcessEnvironment(env);
        QElapsedTimer clock;
        clock.start();
        host.start(QStringLiteral(QD_RUNNER_PATH), {});
        bool seen = false;
        while (!seen && host.waitForReadyRead(10000)) {
            seen = host.readAllStandardOutput().contains("first-frame");
        }
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        host.waitForFinished(10000);
        if (!seen) {
            state.SkipWithError("the host never reported its first frame");
            break;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_HostStartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
