#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

namespace qd::tessary {

struct ProcessRequest {
    QString program;
    QStringList arguments;
    QString workingDirectory;
    int timeoutMs = 120000;
    // Bytes kept of each stream; the rest is read and counted, not held.
    qint64 maxStdoutBytes = 1 << 20;
    qint64 maxStderrBytes = 1 << 20;
    // When not empty, the child may create, change or delete files only under these folders (and
    // write to /dev/null); reading stays open.
    QStringList writableRoots;
    // TMPDIR of the child (inside a writable root, so temporary files still work).
    QString tempDir;
};

struct ProcessOutcome {
    bool started = false;
    QString startError;
    bool timedOut = false;
    int exitCode = -1;
    QByteArray standardOutput;
    qint64 standardOutputDropped = 0;
    QByteArray standardError;
    qint64 standardErrorDropped = 0;
};

// Runs one program from an argument vector (never through a shell of ours) in its own process group,
// with a scrubbed environment, capped output and a time-out that kills the whole group.
class SandboxedProcess {
public:
    static QCoro::Task<ProcessOutcome> run(ProcessRequest request);

    // The application's environment without secrets: API keys, tokens, passwords and the
    // application's own QD_ settings.
    static QProcessEnvironment scrubbedEnvironment();
    static bool isSecretVariable(const QString& name);
    // Whether the kernel can confine writes (Landlock); without it children run unconfined.
    static bool canConfineWrites();
};

}  // namespace qd::tessary
