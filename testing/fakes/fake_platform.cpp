#include "testing/fakes/fake_platform.h"

#include "plat/channels/desktop_scanner_component.h"
#include "plat/channels/native_channels.h"
#include "plat/platform_services.h"
#include "plat/qt/widget_window_manager.h"
#include "testing/fakes/fake_platform_services.h"
#include "testing/fakes/fake_preferences.h"
#include "testing/fakes/fake_secure_store.h"

#include <QStandardPaths>

namespace qd::test {

FakePlatform::FakePlatform()
    : preferences(std::make_shared<FakePreferences>()),
      secureStore(std::make_shared<FakeSecureStore>()),
      connectivity(std::make_shared<FakeConnectivity>()),
      fileDialogs(std::make_shared<FakeFileDialogs>()),
      urlLauncher(std::make_shared<FakeUrlLauncher>()),
      windowManager(std::make_shared<plat::WidgetWindowManager>()) {
    plat::PlatformServices services;
    services.connectivity = connectivity;
    services.filePicker = fileDialogs;
    services.fileSelector = fileDialogs;
    services.desktopScanner =
        std::make_shared<plat::DesktopScannerComponent>(plat::NativeChannels::instance());
    services.secureStore = secureStore;
    services.pdfPrinting = std::make_shared<FakePdfPrinting>();
    services.preferences = preferences;
    services.sqlite =
        std::make_shared<FakeSqliteHost>(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    services.pdfViewer = std::make_shared<FakePdfViewer>();
    services.urlLauncher = urlLauncher;
    services.windowManager = windowManager;
    plat::registerInPluginOrder(registry, services);
}

}  // namespace qd::test
