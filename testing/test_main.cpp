#include <QApplication>

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer: what the system's audio libraries (PulseAudio, GLib, GStreamer) keep for
// the process's life once the audio module has opened an output is not ours to free. Graphviz's
// dot layout loses some virtual edges it makes for clusters even after gvFreeLayout and agclose;
// its allocator (gmalloc in libgvc) is the only frame a fast unwind sees. Graphs we open come from
// libcgraph's allocator and stay checked.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libpulse.so\nleak:libpulsecommon\nleak:libglib-2.0.so\nleak:libgstreamer-1.0.so\n"
           "leak:libgvc.so\nleak:libgvplugin_dot_layout.so\n";
}
#endif

namespace {

// Work a test left queued (a page pushed and never popped completes when its router goes; the
// waiting coroutine resumes from the event loop) runs before the next test starts, so nothing of
// one test is held past it or runs inside another.
class DrainEventsAfterEachTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        for (int round = 0; round < 3; ++round) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }
};

}  // namespace

// Every test executable runs inside a QApplication so that event loops, timers, sockets and
// widgets behave as in the application. Widget tests rely on QT_QPA_PLATFORM=offscreen.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new DrainEventsAfterEachTest);
    return RUN_ALL_TESTS();
}
