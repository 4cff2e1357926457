#include "testing/closed_port.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

namespace {

struct StartSample {
    double ms = 0;       // process start to the "first-frame" line
    double peakMiB = 0;  // the process's peak resident memory up to its first frame
    double cpuMs = 0;    // processor time of all its threads up to its first frame
};

// The peak resident memory of a running process's own address space (VmHWM). wait4's ru_maxrss
// cannot serve: a spawned child starts on the parent's address space, and the kernel keeps that
// peak across exec, so every child would report at least this benchmark's own size.
double peakMiBOf(pid_t pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
        }
    }
    return 0;
}

// Processor time all threads of a running process have had so far (the scheduler's own count, in
// nanoseconds). Unlike the wall time it hardly moves when the machine is busy with other work.
double cpuMsOf(pid_t pid) {
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    double ns = 0;
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks.filePath(task + QStringLiteral("/schedstat")));
        if (stat.open(QIODevice::ReadOnly)) {
            ns += stat.readAll().split(' ').value(0).toDouble();
        }
    }
    return ns / 1e6;
}

double median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Starts `program` with `environment`, times it to its "first-frame" line and waits for its end,
// reading its peak memory at that moment. None when it never reports a first frame.
std::optional<StartSample> runOnce(const char* program, const QProcessEnvironment& environment) {
    std::vector<QByteArray> entries;
    for (const QString& entry : environment.toStringList()) {
        entries.push_back(entry.toLocal8Bit());
    }
    std::vector<char*> envp;
    for (QByteArray& entry : entries) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program), nullptr};

    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) {
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    const auto started = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return std::nullopt;
    }

    QByteArray output;
    std::optional<double> frameMs;
    double peakMiB = 0;
    double cpuMs = 0;
    const auto deadline = started + std::chrono::seconds(20);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd ready{out[0], POLLIN, 0};
        if (left.count() <= 0 || poll(&ready, 1, int(left.count())) <= 0) {
            kill(pid, SIGKILL);
            break;
        }
        char buffer[4096];
        const ssize_t got = read(out[0], buffer, sizeof buffer);
        if (got <= 0) {
            break;  // the process has ended
        }
        output.append(buffer, got);
        if (!frameMs && output.contains("first-frame")) {
            frameMs =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
            peakMiB = peakMiBOf(pid);
            cpuMs = cpuMsOf(pid);
        }
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!frameMs) {
        return std::nullopt;
    }
    return StartSample{*frameMs, peakMiB, cpuMs};
}

// A fresh home folder each time (no stored preferences or token), offscreen.
QProcessEnvironment freshEnvironment(const QTemporaryDir& home, const QProcessEnvironment& extra) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.filePath(".config"));
    env.insert("XDG_DATA_HOME", home.filePath(".local/share"));
    env.insert("XDG_CACHE_HOME", home.filePath(".cache"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QUILLONDESK_SNAPSHOT", home.filePath("frame.png"));
    env.insert(extra);
    return env;
}

// Process start to first painted window of the real host program, against an empty Qt Widgets
// window of the same size (the baseline) started alternately in the same run. The iteration time
// is the host's; the counters give both medians, their ratio, both processor times to the first
// frame with their ratio (the figure to trust on a busy machine) and both peak memories (medians).
// A second baseline shows one line of text in that window: the processor time the font system's
// first load adds ("text_*").
void measureHostStart(benchmark::State& state, const QProcessEnvironment& extra) {
    std::vector<double> hostMs, hostPeak, hostCpu, emptyMs, emptyPeak, emptyCpu, textCpu;
    QProcessEnvironment withText = extra;
    withText.insert("QD_BASELINE_TEXT", "1");
    for (auto _ : state) {
        QTemporaryDir hostHome;
        const std::optional<StartSample> host = runOnce(QD_RUNNER_PATH, freshEnvironment(hostHome, extra));
        QTemporaryDir emptyHome;
        const std::optional<StartSample> empty =
            runOnce(QD_EMPTY_WINDOW_PATH, freshEnvironment(emptyHome, extra));
        QTemporaryDir textHome;
        const std::optional<StartSample> text = runOnce(QD_EMPTY_WINDOW_PATH, freshEnvironment(textHome, withText));
        if (!host || !empty || !text) {
            state.SkipWithError("a program never reported its first frame");
            break;
        }
        state.SetIterationTime(host->ms / 1000.0);
        hostMs.push_back(host->ms);
        hostPeak.push_back(host->peakMiB);
        hostCpu.push_back(host->cpuMs);
        emptyMs.push_back(empty->ms);
        emptyPeak.push_back(empty->peakMiB);
        emptyCpu.push_back(empty->cpuMs);
        textCpu.push_back(text->cpuMs);
    }
    state.counters["host_median_ms"] = median(hostMs);
    state.counters["empty_median_ms"] = median(emptyMs);
    state.counters["ratio"] = median(emptyMs) > 0 ? median(hostMs) / median(emptyMs) : 0;
    state.counters["host_cpu_ms"] = median(hostCpu);
    state.counters["empty_cpu_ms"] = median(emptyCpu);
    state.counters["cpu_ratio"] = median(emptyCpu) > 0 ? median(hostCpu) / median(emptyCpu) : 0;
    state.counters["text_cpu_ms"] = median(textCpu);
    state.counters["cpu_ratio_vs_text"] = median(textCpu) > 0 ? median(hostCpu) / median(textCpu) : 0;
    state.counters["host_peak_MiB"] = median(hostPeak);
    state.counters["empty_peak_MiB"] = median(emptyPeak);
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
