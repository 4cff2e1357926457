#include "client/app/app_main.h"
#include "plat/plugin_registry.h"
#include "runner/generated_plugin_registrant.h"

#include <QApplication>

// The desktop host: creates the application, registers the platform plug-ins and hands over to the
// application library. The process ends when its last window has closed.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillondesk"));
    QApplication::setQuitOnLastWindowClosed(true);

    qd::plat::PluginRegistry registry;
    RegisterGeneratedPlugins(registry);
    qd::client::appMain(registry);
    return app.exec();
}
