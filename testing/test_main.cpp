#include <QApplication>

#include <gtest/gtest.h>

// Every test executable runs inside a QApplication so that event loops, timers, sockets and
// widgets behave as in the application. Widget tests rely on QT_QPA_PLATFORM=offscreen.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
