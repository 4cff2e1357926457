#include "plat/platform_services.h"

#include "plat/plugin_registry.h"

namespace qd::plat {

void registerInPluginOrder(PluginRegistry& registry, const PlatformServices& s) {
    const std::pair<const char*, std::shared_ptr<PlatformService>> table[] = {
        {"AudioPlayerPlugin", s.audioPlayer},
        {"ConnectivityPlugin", s.connectivity},
        {"DeviceInfoPlugin", nullptr},
        {"FilePickerPlugin", s.filePicker},
        {"FileSelectorPlugin", s.fileSelector},
        {"BleCentralPlugin", s.bleCentral},
        {"DesktopScannerPlugin", s.desktopScanner},
        {"PcmSoundPlugin", nullptr},
        {"SecureStoragePlugin", s.secureStore},
        {"TextToSpeechPlugin", s.textToSpeech},
        {"LocationPlugin", nullptr},
        {"BarcodeScannerPlugin", s.barcodeScanner},
        {"PackageInfoPlugin", nullptr},
        {"PdfPrintingPlugin", s.pdfPrinting},
        {"AudioRecorderPlugin", s.audioRecorder},
        {"ScreenInfoPlugin", nullptr},
        {"PreferencesPlugin", s.preferences},
        {"SqlitePlugin", s.sqlite},
        // Only makes the SQLite engine available; there is nothing to call.
        {"SqliteLibraryPlugin", nullptr},
        {"PdfViewerPlugin", s.pdfViewer},
        {"UrlLauncherPlugin", s.urlLauncher},
        {"VideoPlayerPlugin", s.videoPlayer},
        {"WakeLockPlugin", s.wakeLock},
        {"WebViewPlugin", s.webView},
        {"WindowManagerPlugin", s.windowManager},
    };
    for (const auto& [key, service] : table) {
        registry.registerPlugin(QString::fromLatin1(key), service);
    }
}

}  // namespace qd::plat
