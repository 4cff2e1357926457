#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace qd::test {

// Runs one test of the running test program in a child process, for tests that must watch a
// process end abruptly (killed mid-write, crashed). The child test reads its orders from
// `environment` and skips itself when they are absent, so it is harmless when ctest runs it alone.
inline void startChildTest(QProcess& process, const QString& testName,
                           const QProcessEnvironment& environment) {
    QProcessEnvironment merged = QProcessEnvironment::systemEnvironment();
    merged.insert(environment);
    process.setProcessEnvironment(merged);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + testName});
}

}  // namespace qd::test
