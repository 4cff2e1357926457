#include "plat/qt/desktop_plugins.h"

#include "plat/channels/desktop_scanner_component.h"
#include "plat/channels/native_channels.h"
#include "plat/platform_services.h"
#include "plat/qt/desktop_file_dialogs.h"
#include "plat/qt/desktop_pdf.h"
#include "plat/qt/desktop_url_launcher.h"
#include "plat/qt/json_file_preferences.h"
#include "plat/qt/qt_audio.h"
#include "plat/qt/keychain_secure_store.h"
#include "plat/qt/local_sqlite_host.h"
#include "plat/qt/network_connectivity.h"
#include "plat/qt/widget_window_manager.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace qd::plat {

void registerDesktopPlugins(PluginRegistry& registry) {
    const auto fileDialogs = std::make_shared<DesktopFileDialogs>();
    const QString configDir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);

    PlatformServices services;
    services.audioPlayer = std::make_shared<QtAudioPlayer>();
    services.audioRecorder = std::make_shared<QtAudioRecorder>();
    services.connectivity = std::make_shared<NetworkConnectivity>();
    services.filePicker = fileDialogs;
    services.fileSelector = fileDialogs;
    services.desktopScanner = std::make_shared<DesktopScannerComponent>(NativeChannels::instance());
    services.secureStore = std::make_shared<KeychainSecureStore>(QCoreApplication::applicationName());
    services.pdfPrinting = std::make_shared<DesktopPdfPrinting>(fileDialogs);
    services.preferences =
        std::make_shared<JsonFilePreferences>(QDir(configDir).filePath(QStringLiteral("preferences.json")));
    services.sqlite = std::make_shared<LocalSqliteHost>();
    services.pdfViewer = std::make_shared<DesktopPdfViewer>();
    services.urlLauncher = std::make_shared<DesktopUrlLauncher>();
    services.windowManager = std::make_shared<WidgetWindowManager>();
    registerInPluginOrder(registry, services);
}

}  // namespace qd::plat
