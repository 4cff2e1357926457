#include "client/app/first_frame_probe.h"

#include "client/logging.h"

#include <QApplication>
#include <QEvent>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace qd::client {

void FirstFrameProbe::installIfRequested(QWidget* window, std::function<void()> closeWindow) {
    const QString target = qEnvironmentVariable(kEnvironmentVariable);
    if (!target.isEmpty()) {
        // Watch the whole application: opaque children paint in place of the window itself.
        qApp->installEventFilter(new FirstFrameProbe(window, target, std::move(closeWindow)));
    }
}

FirstFrameProbe::FirstFrameProbe(QWidget* window, QString targetPath, std::function<void()> closeWindow)
    : QObject(window),
      window_(window),
      targetPath_(std::move(targetPath)),
      closeWindow_(std::move(closeWindow)) {}

bool FirstFrameProbe::eventFilter(QObject* watched, QEvent* event) {
    if (!seen_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == window_) {
        seen_ = true;
        // The line marks the moment the first paint reaches the window, whatever the event loop
        // has queued behind it; the snapshot is taken once the paint has been delivered.
        std::fputs("first-frame\n", stdout);
        std::fflush(stdout);
        QTimer::singleShot(0, this, &FirstFrameProbe::capture);
    }
    return false;
}

void FirstFrameProbe::capture() {
    if (!window_->grab().save(targetPath_, "PNG")) {
        qCWarning(lcClient) << "Cannot write the window snapshot to" << targetPath_;
    }
    if (closeWindow_) {
        closeWindow_();
    } else {
        window_->close();
    }
}

}  // namespace qd::client
