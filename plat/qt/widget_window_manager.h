#pragma once

#include "plat/services/window_manager.h"

#include <QPointer>
#include <QWidget>

namespace qd::plat {

// Window manager over a top-level QWidget. On Linux the desktop draws the window's decorations, so
// a hidden title bar keeps them (there is no separate title-bar area to hide into the content).
class WidgetWindowManager final : public WindowManager {
    Q_OBJECT
public:
    void attach(QWidget* window) override;
    QWidget* window() const override { return window_; }
    void applyOptions(const WindowOptions& options) override;
    void show() override;
    void focus() override;
    void setPreventClose(bool prevent) override;
    bool isPreventClose() const override { return preventClose_; }
    void destroy() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> window_;
    bool preventClose_ = false;
    bool destroying_ = false;
};

}  // namespace qd::plat
