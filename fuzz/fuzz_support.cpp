#include "fuzz/fuzz_support.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace qd::fuzz {

namespace {

void dropMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

void setUp(int* argc, char*** argv, bool gui) {
    qInstallMessageHandler(&dropMessage);
    if (gui) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static QGuiApplication app(*argc, *argv);
    } else {
        static QCoreApplication app(*argc, *argv);
    }
}

QString scratchFolder() {
    static QTemporaryDir dir;
    return dir.path();
}

void writeFile(const QString& path, std::string_view bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())) {
        fail("cannot write the input file");
    }
}

void fail(const char* what) {
    std::fprintf(stderr, "fuzz finding: %s\n", what);
    std::abort();
}

}  // namespace qd::fuzz
