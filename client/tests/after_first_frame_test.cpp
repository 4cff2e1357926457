#include "client/app/after_first_frame.h"
#include "testing/event_wait.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace qd::client {
namespace {

// Notes whether a paint had reached the window when the work ran.
class PaintSeen : public QObject {
public:
    explicit PaintSeen(QWidget* window) : window_(window) { qApp->installEventFilter(this); }
    ~PaintSeen() override { qApp->removeEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == window_) {
            painted = true;
        }
        return false;
    }

private:
    QWidget* window_;
};

TEST(AfterFirstFrame, RunsOnceTheWindowHasPainted) {
    QWidget window;
    window.resize(320, 200);
    PaintSeen paints(&window);
    int runs = 0;
    bool paintedBefore = false;
    AfterFirstFrame::run(&window, [&] {
        ++runs;
        paintedBefore = paints.painted;
    });
    window.show();
    EXPECT_EQ(runs, 0) << "not inside show()";
    ASSERT_TRUE(test::waitUntil([&] { return runs == 1; }, 5000));
    EXPECT_TRUE(paintedBefore);
    window.update();
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1) << "once";
}

TEST(AfterFirstFrame, AWindowNeverShownRunsItAfterTheFallback) {
    QWidget window;
    int runs = 0;
    AfterFirstFrame::run(
        &window, [&] { ++runs; }, 50);
    ASSERT_TRUE(test::waitUntil([&] { return runs == 1; }, 5000));
}

TEST(AfterFirstFrame, AWindowGoneFirstRunsNothing) {
    auto window = std::make_unique<QWidget>();
    int runs = 0;
    AfterFirstFrame::run(
        window.get(), [&] { ++runs; }, 50);
    window.reset();
    test::waitUntil([] { return false; }, 200);
    EXPECT_EQ(runs, 0);
}

// Work queued before the watched window's first frame waits for it; once the window has painted,
// or is gone, work runs from the event loop right away.
TEST(AfterFirstFrame, QueuedWorkWaitsForTheWatchedWindowsFirstFrame) {
    auto window = std::make_unique<QWidget>();
    window->resize(320, 200);
    PaintSeen paints(window.get());
    AfterFirstFrame::watch(window.get());
    QObject context;
    bool paintedBefore = false;
    int runs = 0;
    AfterFirstFrame::whenPainted(&context, [&] {
        ++runs;
        paintedBefore = paints.painted;
    });
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 0) << "the window has not been shown";
    window->show();
    ASSERT_TRUE(test::waitUntil([&] { return runs == 1; }, 5000));
    EXPECT_TRUE(paintedBefore);

    AfterFirstFrame::whenPainted(&context, [&] { ++runs; });
    EXPECT_EQ(runs, 1) << "from the event loop, not inside the call";
    ASSERT_TRUE(test::waitUntil([&] { return runs == 2; }, 5000));

    window.reset();
    auto dropped = std::make_unique<QObject>();
    AfterFirstFrame::whenPainted(dropped.get(), [&] { ++runs; });
    dropped.reset();
    test::waitUntil([] { return false; }, 100);
    EXPECT_EQ(runs, 2) << "its context is gone";
}

// Work of an application run that has shut down never reaches the next run: its services are gone.
TEST(AfterFirstFrame, WorkOfARunThatShutDownIsDropped) {
    int runs = 0;
    {
        auto window = std::make_unique<QWidget>();
        AfterFirstFrame::watch(window.get());
        AfterFirstFrame::whenPainted(nullptr, [&] { ++runs; });  // waits for the first frame
        AfterFirstFrame::cancelRunWork();
        window.reset();  // the gate opens
    }
    AfterFirstFrame::whenPainted(nullptr, [&] { runs += 10; });  // queued at once: no window
    AfterFirstFrame::cancelRunWork();
    test::waitUntil([] { return false; }, 100);
    EXPECT_EQ(runs, 0);

    AfterFirstFrame::whenPainted(nullptr, [&] { ++runs; });
    EXPECT_TRUE(test::waitUntil([&] { return runs == 1; }, 5000)) << "the next run's work still runs";
}

// Work whose context outlives the run (a store the work itself holds) is the run's all the same.
TEST(AfterFirstFrame, WorkWaitingWithALiveContextIsDroppedAtShutdown) {
    int runs = 0;
    auto context = std::make_shared<QObject>();
    auto window = std::make_unique<QWidget>();
    AfterFirstFrame::watch(window.get());
    AfterFirstFrame::whenPainted(context.get(), [&runs, context] { ++runs; });
    AfterFirstFrame::cancelRunWork();
    window.reset();  // the gate opens
    test::waitUntil([] { return false; }, 100);
    EXPECT_EQ(runs, 0);
}

}  // namespace
}  // namespace qd::client
