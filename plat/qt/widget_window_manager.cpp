#include "plat/qt/widget_window_manager.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace qd::plat {

void WidgetWindowManager::attach(QWidget* window) {
    if (window_) {
        window_->removeEventFilter(this);
    }
    window_ = window;
    if (window_) {
        window_->installEventFilter(this);
    }
}

void WidgetWindowManager::applyOptions(const WindowOptions& options) {
    if (!window_) {
        return;
    }
    window_->setMinimumSize(options.minimumSize);
    window_->resize(options.size.expandedTo(options.minimumSize));
    if (options.center) {
        if (const QScreen* screen = window_->screen()) {
            const QRect available = screen->availableGeometry();
            window_->move(available.center() - window_->rect().center());
        }
    }
    window_->setAttribute(Qt::WA_TranslucentBackground, options.transparentBackground);
    window_->setWindowFlag(Qt::Tool, options.skipTaskbar);
}

void WidgetWindowManager::show() {
    if (window_) {
        window_->show();
    }
}

void WidgetWindowManager::focus() {
    if (window_) {
        window_->raise();
        window_->activateWindow();
    }
}

void WidgetWindowManager::setPreventClose(bool prevent) {
    preventClose_ = prevent;
}

void WidgetWindowManager::destroy() {
    if (!window_) {
        return;
    }
    destroying_ = true;
    window_->close();
    destroying_ = false;
}

bool WidgetWindowManager::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Close && preventClose_ && !destroying_) {
        event->ignore();
        emit closeRequested();
        return true;
    }
    return WindowManager::eventFilter(watched, event);
}

}  // namespace qd::plat
