#include "client/app/app_main.h"

#include "client/app/first_frame_probe.h"
#include "client/app/main_window.h"
#include "plat/plugin_registry.h"
#include "plat/services/window_manager.h"

#include <QApplication>

namespace qd::client {

MainWindow* appMain(plat::PluginRegistry& platform) {
    auto* window = new MainWindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("Quillondesk"));

    auto& windowManager = platform.service<plat::WindowManager>();
    windowManager.attach(window);
    windowManager.applyOptions(plat::WindowOptions{});
    FirstFrameProbe::installIfRequested(window);
    windowManager.show();
    windowManager.focus();
    return window;
}

}  // namespace qd::client
