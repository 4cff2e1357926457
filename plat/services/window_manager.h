#pragma once

#include "plat/platform_service.h"

#include <QObject>
#include <QSize>

class QWidget;

namespace qd::plat {

enum class TitleBarStyle { Normal, Hidden };

struct WindowOptions {
    QSize size{1280, 800};
    QSize minimumSize{1280, 800};
    bool center = false;
    bool transparentBackground = true;
    bool skipTaskbar = false;
    TitleBarStyle titleBarStyle = TitleBarStyle::Hidden;
    bool windowButtonVisibility = true;
};

// The window manager plug-in: the application's one main window. The application hands its top
// widget over with attach(); sizing, showing and close interception go through here.
class WindowManager : public QObject, public PlatformService {
    Q_OBJECT
public:
    virtual void attach(QWidget* window) = 0;
    virtual QWidget* window() const = 0;
    virtual void applyOptions(const WindowOptions& options) = 0;
    virtual void show() = 0;
    virtual void focus() = 0;
    virtual void setPreventClose(bool prevent) = 0;
    virtual bool isPreventClose() const = 0;
    // Closes the window for good, bypassing the close interception.
    virtual void destroy() = 0;

signals:
    // The user asked to close the window while closing is intercepted.
    void closeRequested();
};

}  // namespace qd::plat
