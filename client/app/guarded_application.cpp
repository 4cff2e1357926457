#include "client/app/guarded_application.h"

#include "client/logging.h"
#include "framework/core/uncaught_error.h"

#include <execinfo.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace qd::client {

namespace {

bool terminateLoggingInstalled = false;

[[noreturn]] void logAndTerminate() {
    const QString failure = framework::describeError(std::current_exception());
    std::fprintf(stderr, "Uncaught error: %s\n", failure.toLocal8Bit().constData());
    void* frames[64];
    const int count = backtrace(frames, 64);
    backtrace_symbols_fd(frames, count, STDERR_FILENO);
    std::abort();
}

}  // namespace

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        framework::reportUncaughtError(std::current_exception(), QStringLiteral("while handling an event"));
        return false;
    }
}

void installTerminateLogging() {
    if (!terminateLoggingInstalled) {
        terminateLoggingInstalled = true;
        std::set_terminate(&logAndTerminate);
    }
}

}  // namespace qd::client
