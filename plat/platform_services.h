#pragma once

#include "plat/services/connectivity.h"
#include "plat/services/device_services.h"
#include "plat/services/file_dialogs.h"
#include "plat/services/preferences.h"
#include "plat/services/secure_store.h"
#include "plat/services/url_launcher.h"
#include "plat/services/window_manager.h"

#include <memory>

namespace qd::plat {

class PluginRegistry;

// One slot per plug-in of the host. Services not yet built for this machine default to an
// unavailable stand-in; plug-ins the application never calls (device information, PCM sound,
// location, package information, screen information) and the SQLite library provider have no
// service behind their registration.
struct PlatformServices {
    std::shared_ptr<AudioPlayer> audioPlayer = std::make_shared<UnavailableService<AudioPlayer>>();
    std::shared_ptr<Connectivity> connectivity;
    std::shared_ptr<FilePicker> filePicker;
    std::shared_ptr<FileSelector> fileSelector;
    std::shared_ptr<BleCentral> bleCentral = std::make_shared<UnavailableService<BleCentral>>();
    std::shared_ptr<PlatformService> desktopScanner;
    std::shared_ptr<SecureStore> secureStore;
    std::shared_ptr<TextToSpeech> textToSpeech = std::make_shared<UnavailableService<TextToSpeech>>();
    std::shared_ptr<BarcodeScanner> barcodeScanner = std::make_shared<UnavailableService<BarcodeScanner>>();
    std::shared_ptr<PdfPrinting> pdfPrinting;
    std::shared_ptr<AudioRecorder> audioRecorder = std::make_shared<UnavailableService<AudioRecorder>>();
    std::shared_ptr<Preferences> preferences;
    std::shared_ptr<SqliteHost> sqlite;
    std::shared_ptr<PdfViewer> pdfViewer;
    std::shared_ptr<UrlLauncher> urlLauncher;
    std::shared_ptr<VideoPlayer> videoPlayer = std::make_shared<UnavailableService<VideoPlayer>>();
    std::shared_ptr<WakeLock> wakeLock = std::make_shared<UnavailableService<WakeLock>>();
    std::shared_ptr<WebView> webView = std::make_shared<UnavailableService<WebView>>();
    std::shared_ptr<WindowManager> windowManager;
};

// Registers the services under their plug-in keys, in the host's fixed order (25 entries).
void registerInPluginOrder(PluginRegistry& registry, const PlatformServices& services);

}  // namespace qd::plat
