#pragma once

#include <QApplication>

namespace qd::client {

// The application object of the host: an exception that escapes an event handler is logged as
// "Uncaught error" instead of ending the process.
class GuardedApplication final : public QApplication {
    Q_OBJECT

public:
    GuardedApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

// Makes std::terminate log "Uncaught error" with the failure and a stack trace before the process
// ends. Installed once; later calls do nothing.
void installTerminateLogging();

}  // namespace qd::client
