#include "tessary/core/tool/sandboxed_process.h"

#include "tessary/core/logging.h"

#include <QFile>
#include <QPointer>
#include <QProcess>

#include <qcoro/qcoroprocess.h>

#include <fcntl.h>
#include <linux/landlock.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <memory>

// Older kernel headers lack the rights added after the first Landlock versions.
#ifndef LANDLOCK_ACCESS_FS_REFER
#define LANDLOCK_ACCESS_FS_REFER (1ULL << 13)
#endif
#ifndef LANDLOCK_ACCESS_FS_TRUNCATE
#define LANDLOCK_ACCESS_FS_TRUNCATE (1ULL << 14)
#endif

namespace qd::tessary {

namespace {

int landlockAbi() {
    static const int abi = [] {
#ifdef SYS_landlock_create_ruleset
        const long version =
            syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
        return version < 0 ? 0 : int(version);
#else
        return 0;
#endif
    }();
    return abi;
}

quint64 handledWriteRights(int abi) {
    quint64 rights = LANDLOCK_ACCESS_FS_WRITE_FILE | LANDLOCK_ACCESS_FS_REMOVE_DIR |
                     LANDLOCK_ACCESS_FS_REMOVE_FILE | LANDLOCK_ACCESS_FS_MAKE_CHAR |
                     LANDLOCK_ACCESS_FS_MAKE_DIR | LANDLOCK_ACCESS_FS_MAKE_REG |
                     LANDLOCK_ACCESS_FS_MAKE_SOCK | LANDLOCK_ACCESS_FS_MAKE_FIFO |
                     LANDLOCK_ACCESS_FS_MAKE_BLOCK | LANDLOCK_ACCESS_FS_MAKE_SYM;
    if (abi >= 2) {
        rights |= LANDLOCK_ACCESS_FS_REFER;
    }
    if (abi >= 3) {
        rights |= LANDLOCK_ACCESS_FS_TRUNCATE;
    }
    return rights;
}

void failInChild(const char* message) {
    (void)!write(2, message, strlen(message));
    _exit(126);
}

// Runs in the child between fork and exec: only system calls, no allocation.
void confineChild(const QList<QByteArray>& writableRoots, int abi) {
    if (setsid() < 0) {
        setpgid(0, 0);
    }
    if (writableRoots.isEmpty() || abi <= 0) {
        return;
    }
    const quint64 handled = handledWriteRights(abi);
    landlock_ruleset_attr attr{};
    attr.handled_access_fs = handled;
    const int ruleset = int(syscall(SYS_landlock_create_ruleset, &attr, sizeof attr, 0));
    if (ruleset < 0) {
        failInChild("sandbox: cannot create the write confinement\n");
    }
    const auto allow = [&](const char* path, quint64 rights) {
        const int fd = open(path, O_PATH | O_CLOEXEC);
        if (fd < 0) {
            return;
        }
        landlock_path_beneath_attr beneath{};
        beneath.allowed_access = rights;
        beneath.parent_fd = fd;
        syscall(SYS_landlock_add_rule, ruleset, LANDLOCK_RULE_PATH_BENEATH, &beneath, 0);
        close(fd);
    };
    for (const QByteArray& root : writableRoots) {
        allow(root.constData(), handled);
    }
    quint64 fileRights = LANDLOCK_ACCESS_FS_WRITE_FILE;
    if (abi >= 3) {
        fileRights |= LANDLOCK_ACCESS_FS_TRUNCATE;
    }
    allow("/dev/null", fileRights);
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || syscall(SYS_landlock_restrict_self, ruleset, 0) != 0) {
        failInChild("sandbox: cannot apply the write confinement\n");
    }
    close(ruleset);
}

void append(QByteArray& held, qint64& dropped, const QByteArray& chunk, qint64 cap) {
    const qint64 room = qMax<qint64>(0, cap - held.size());
    if (chunk.size() <= room) {
        held += chunk;
    } else {
        held += chunk.left(room);
        dropped += chunk.size() - room;
    }
}

}  // namespace

bool SandboxedProcess::canConfineWrites() {
    return landlockAbi() > 0;
}

bool SandboxedProcess::isSecretVariable(const QString& name) {
    const QString upper = name.toUpper();
    if (upper.startsWith(QStringLiteral("QD_"))) {
        return true;
    }
    static const QStringList markers{QStringLiteral("API_KEY"),     QStringLiteral("APIKEY"),
                                     QStringLiteral("TOKEN"),       QStringLiteral("SECRET"),
                                     QStringLiteral("PASSWORD"),    QStringLiteral("PASSWD"),
                                     QStringLiteral("CREDENTIAL"),  QStringLiteral("ACCESS_KEY"),
                                     QStringLiteral("PRIVATE_KEY"), QStringLiteral("AUTH")};
    for (const QString& marker : markers) {
        if (upper.contains(marker)) {
            return true;
        }
    }
    return upper.endsWith(QStringLiteral("_KEY"));
}

QProcessEnvironment SandboxedProcess::scrubbedEnvironment() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& name : environment.keys()) {
        if (isSecretVariable(name)) {
            environment.remove(name);
        }
    }
    return environment;
}

QCoro::Task<ProcessOutcome> SandboxedProcess::run(ProcessRequest request) {
    ProcessOutcome outcome;
    if (request.timeoutMs <= 0) {
        outcome.timedOut = true;
        co_return outcome;
    }
    auto process = std::make_unique<QProcess>();
    process->setProgram(request.program);
    process->setArguments(request.arguments);
    process->setWorkingDirectory(request.workingDirectory);
    QProcessEnvironment environment = scrubbedEnvironment();
    if (!request.tempDir.isEmpty()) {
        environment.insert(QStringLiteral("TMPDIR"), request.tempDir);
    }
    process->setProcessEnvironment(environment);
    process->setStandardInputFile(QProcess::nullDevice());

    QList<QByteArray> roots;
    for (const QString& root : request.writableRoots) {
        roots.append(QFile::encodeName(root));
    }
    const int abi = landlockAbi();
    if (!roots.isEmpty() && abi <= 0) {
        static bool warned = false;
        if (!warned) {
            warned = true;
            qCWarning(lcTessary) << "This kernel cannot confine the writes of tool commands (no Landlock)";
        }
    }
    process->setChildProcessModifier([roots, abi] { confineChild(roots, abi); });

    ProcessOutcome* out = &outcome;
    QProcess* raw = process.get();
    const qint64 maxOut = request.maxStdoutBytes;
    const qint64 maxErr = request.maxStderrBytes;
    QObject::connect(raw, &QProcess::readyReadStandardOutput, raw, [raw, out, maxOut] {
        append(out->standardOutput, out->standardOutputDropped, raw->readAllStandardOutput(), maxOut);
    });
    QObject::connect(raw, &QProcess::readyReadStandardError, raw, [raw, out, maxErr] {
        append(out->standardError, out->standardErrorDropped, raw->readAllStandardError(), maxErr);
    });

    process->start();
    const bool started = co_await qCoro(*raw).waitForStarted(std::chrono::milliseconds(30000));
    if (!started) {
        outcome.startError = raw->errorString();
        co_return outcome;
    }
    outcome.started = true;
    const qint64 pid = raw->processId();
    const bool finished = co_await qCoro(*raw).waitForFinished(std::chrono::milliseconds(request.timeoutMs));
    if (!finished && raw->state() != QProcess::NotRunning) {
        outcome.timedOut = true;
        ::kill(-pid_t(pid), SIGKILL);
        raw->kill();
        co_await qCoro(*raw).waitForFinished(std::chrono::milliseconds(5000));
        co_return outcome;
    }
    append(outcome.standardOutput, outcome.standardOutputDropped, raw->readAllStandardOutput(), maxOut);
    append(outcome.standardError, outcome.standardErrorDropped, raw->readAllStandardError(), maxErr);
    outcome.exitCode = raw->exitStatus() == QProcess::NormalExit ? raw->exitCode() : -1;
    co_return outcome;
}

}  // namespace qd::tessary
