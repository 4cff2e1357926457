#include "testing/closed_port.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Process start to first painted window of the real host program, offscreen, in a fresh home
// folder each time (so no stored preferences or token). `extra` adds environment variables.
void measureHostStart(benchmark::State& state, const QProcessEnvironment& extra) {
    for (auto _ : state) {
        QTemporaryDir home;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.path());
        env.insert("XDG_CONFIG_HOME", home.filePath(".config"));
        env.insert("XDG_DATA_HOME", home.filePath(".local/share"));
        env.insert("XDG_CACHE_HOME", home.filePath(".cache"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("QUILLONDESK_SNAPSHOT", home.filePath("frame.png"));
        env.insert(extra);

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

}  // namespace

static void BM_HostStartToFirstFrame(benchmark::State& state) {
    measureHostStart(state, {});
}
BENCHMARK(BM_HostStartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The same with every backend address on a loopback port nobody listens on:
// the window must not wait for any reply.
static void BM_HostStartToFirstFrameBackendUnreachable(benchmark::State& state) {
    const QString origin = QStringLiteral("127.0.0.1:%1").arg(qd::test::closedLoopbackPort());
    QProcessEnvironment extra;
    extra.insert("QD_REST_URL", "http://" + origin + "/api/v1");
    extra.insert("QD_UPLOAD_URL", "http://" + origin + "/api/v1");
    extra.insert("QD_SOCKET_URL", "ws://" + origin + "/websocket");
    extra.insert("QD_INTRANET_REST_HOST", "127.0.0.1");
    extra.insert("QD_INTRANET_REST_PORT", origin.section(u':', 1));
    extra.insert("QD_INTRANET_SOCKET_HOST", "127.0.0.1");
    extra.insert("QD_INTRANET_SOCKET_PORT", origin.section(u':', 1));
    measureHostStart(state, extra);
}
BENCHMARK(BM_HostStartToFirstFrameBackendUnreachable)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
