#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace qd::client {

// Start-up work that the first frame need not wait for (the sound output, the first network
// requests): it runs from the event loop once a paint has reached the window (opaque children
// paint in its place), or after a fallback delay when none comes (a window that is never exposed).
class AfterFirstFrame final : public QObject {
    Q_OBJECT
public:
    static constexpr int kFallbackMs = 5000;

    // Runs `work` after the first paint of `window`; not at all when the window is gone first.
    static void run(QWidget* window, std::function<void()> work, int fallbackMs = kFallbackMs);

    // The application's main window: work given to whenPainted() waits for its first frame.
    static void watch(QWidget* window);
    // Runs `work` from the event loop once the watched window has painted (or is gone, or never
    // painted within the fallback delay); with no window watched, from the event loop at once.
    // Nothing runs when `context` is gone by then; work without a context belongs to the current
    // application run.
    static void whenPainted(QObject* context, std::function<void()> work);
    // Ends the application run's work that has not run yet: all that still waits for the first
    // frame, and what was queued without a context; it would reach services already torn down.
    // Called when the application shuts down.
    static void cancelRunWork();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AfterFirstFrame(QWidget* window, std::function<void()> work);
    void finish();

    QPointer<QWidget> window_;
    std::function<void()> work_;
    bool scheduled_ = false;
};

}  // namespace qd::client
