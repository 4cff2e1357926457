#include "plat/qt/desktop_plugins.h"

#include "plat/channels/desktop_scanner_component.h"
#include "plat/channels/native_channels.h"
#include "plat/plugin_registry.h"
#include "plat/qt/desktop_file_dialogs.h"
#include "plat/qt/desktop_pdf.h"
#include "plat/qt/desktop_url_launcher.h"
#include "plat/qt/json_file_preferences.h"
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
    const QString preferencesFile = QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
                                        .filePath(QStringLiteral("preferences.json"));

    registry.registerPlugin(QStringLiteral("AudioPlayerPlugin"),
                            std::make_shared<UnavailableService<AudioPlayer>>());
    registry.registerPlugin(QStringLiteral("ConnectivityPlugin"), std::make_shared<NetworkConnectivity>());
    registry.registerPlugin(QStringLiteral("DeviceInfoPlugin"), nullptr);
    registry.registerPlugin(QStringLiteral("FilePickerPlugin"),
                            std::static_pointer_cast<FilePicker>(fileDialogs));
    registry.registerPlugin(QStringLiteral("FileSelectorPlugin"),
                            std::static_pointer_cast<FileSelector>(fileDialogs));
    registry.registerPlugin(QStringLiteral("BleCentralPlugin"),
                            std::make_shared<UnavailableService<BleCentral>>());
    registry.registerPlugin(QStringLiteral("DesktopScannerPlugin"),
                            std::make_shared<DesktopScannerComponent>(NativeChannels::instance()));
    registry.registerPlugin(QStringLiteral("PcmSoundPlugin"), nullptr);
    registry.registerPlugin(QStringLiteral("SecureStoragePlugin"),
                            std::make_shared<KeychainSecureStore>(QCoreApplication::applicationName()));
    registry.registerPlugin(QStringLiteral("TextToSpeechPlugin"),
                            std::make_shared<UnavailableService<TextToSpeech>>());
    registry.registerPlugin(QStringLiteral("LocationPlugin"), nullptr);
    registry.registerPlugin(QStringLiteral("BarcodeScannerPlugin"),
                            std::make_shared<UnavailableService<BarcodeScanner>>());
    registry.registerPlugin(QStringLiteral("PackageInfoPlugin"), nullptr);
    registry.registerPlugin(QStringLiteral("PdfPrintingPlugin"),
                            std::make_shared<DesktopPdfPrinting>(fileDialogs));
    registry.registerPlugin(QStringLiteral("AudioRecorderPlugin"),
                            std::make_shared<UnavailableService<AudioRecorder>>());
    registry.registerPlugin(QStringLiteral("ScreenInfoPlugin"), nullptr);
    registry.registerPlugin(QStringLiteral("PreferencesPlugin"),
                            std::make_shared<JsonFilePreferences>(preferencesFile));
    registry.registerPlugin(QStringLiteral("SqlitePlugin"), std::make_shared<LocalSqliteHost>());
    // Only makes the SQLite engine available; there is nothing to call.
    registry.registerPlugin(QStringLiteral("SqliteLibraryPlugin"), nullptr);
    registry.registerPlugin(QStringLiteral("PdfViewerPlugin"), std::make_shared<DesktopPdfViewer>());
    registry.registerPlugin(QStringLiteral("UrlLauncherPlugin"), std::make_shared<DesktopUrlLauncher>());
    registry.registerPlugin(QStringLiteral("VideoPlayerPlugin"),
                            std::make_shared<UnavailableService<VideoPlayer>>());
    registry.registerPlugin(QStringLiteral("WakeLockPlugin"),
                            std::make_shared<UnavailableService<WakeLock>>());
    registry.registerPlugin(QStringLiteral("WebViewPlugin"), std::make_shared<UnavailableService<WebView>>());
    registry.registerPlugin(QStringLiteral("WindowManagerPlugin"), std::make_shared<WidgetWindowManager>());
}

}  // namespace qd::plat
