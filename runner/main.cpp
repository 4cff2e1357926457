#include "client/app/app_main.h"
#include "client/app/guarded_application.h"
#include "plat/plugin_registry.h"
#include "runner/generated_plugin_registrant.h"

// The desktop host: creates the application, registers the platform plug-ins and hands over to the
// application library. The process ends when its last window has closed.
int main(int argc, char** argv) {
    qd::client::GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillondesk"));
    QApplication::setQuitOnLastWindowClosed(true);

    qd::plat::PluginRegistry registry;
    RegisterGeneratedPlugins(registry);
    qd::client::appMain(registry);
    return app.exec();
}
