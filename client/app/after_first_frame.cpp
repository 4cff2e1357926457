#include "client/app/after_first_frame.h"

#include <QApplication>
#include <QEvent>
#include <QList>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <utility>

namespace qd::client {

namespace {

struct Waiting {
    QPointer<QObject> context;
    std::function<void()> work;
};

// The watched main window and the work waiting for its first frame. Work given without a context
// belongs to the application run: `runContext` dies with it.
struct Gate {
    QPointer<QWidget> window;
    bool open = true;
    QList<Waiting> waiting;
    std::unique_ptr<QObject> runContext;
};

Gate& gate() {
    static Gate instance;
    return instance;
}

void runSoon(QObject* context, std::function<void()> work) {
    QTimer::singleShot(0, context, std::move(work));
}

void openGate() {
    Gate& g = gate();
    g.open = true;
    const QList<Waiting> waiting = std::exchange(g.waiting, {});
    for (const Waiting& entry : waiting) {
        if (entry.context) {
            runSoon(entry.context, entry.work);
        }
    }
}

}  // namespace

void AfterFirstFrame::run(QWidget* window, std::function<void()> work, int fallbackMs) {
    auto* watcher = new AfterFirstFrame(window, std::move(work));
    qApp->installEventFilter(watcher);
    QTimer::singleShot(fallbackMs, watcher, &AfterFirstFrame::finish);
}

void AfterFirstFrame::watch(QWidget* window) {
    Gate& g = gate();
    g.window = window;
    g.open = false;
    QObject::connect(window, &QObject::destroyed, qApp, [window] {
        if (gate().window == window || !gate().window) {
            openGate();
        }
    });
    run(window, [window] {
        if (gate().window == window) {
            openGate();
        }
    });
}

void AfterFirstFrame::whenPainted(QObject* context, std::function<void()> work) {
    Gate& g = gate();
    if (!context) {
        if (!g.runContext) {
            g.runContext = std::make_unique<QObject>();
        }
        context = g.runContext.get();
    }
    if (g.open || !g.window) {
        runSoon(context, std::move(work));
        return;
    }
    g.waiting.append({context, std::move(work)});
}

void AfterFirstFrame::cancelRunWork() {
    Gate& g = gate();
    g.runContext.reset();  // also drops what is already queued on it
    // What still waits for the first frame was given during this run, whatever its context: a
    // context the work itself keeps alive would otherwise carry it into the next run.
    g.waiting.clear();
}

AfterFirstFrame::AfterFirstFrame(QWidget* window, std::function<void()> work)
    : QObject(window), window_(window), work_(std::move(work)) {}

bool AfterFirstFrame::eventFilter(QObject* watched, QEvent* event) {
    if (!scheduled_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == window_) {
        scheduled_ = true;
        // After the paint has been delivered, not inside it.
        QTimer::singleShot(0, this, &AfterFirstFrame::finish);
    }
    return false;
}

void AfterFirstFrame::finish() {
    if (!work_) {
        return;
    }
    qApp->removeEventFilter(this);
    const std::function<void()> work = std::move(work_);
    work_ = nullptr;
    if (window_) {
        work();
    }
    deleteLater();
}

}  // namespace qd::client
