#include "plat/plugin_registry.h"
#include "plat/qt/desktop_plugins.h"
#include "plat/services/device_services.h"
#include "plat/services/preferences.h"
#include "plat/services/window_manager.h"
#include "testing/temp_home.h"

#include <gtest/gtest.h>

namespace {

using namespace qd::plat;

TEST(DesktopPlugins, RegistersAllPluginsInHostOrder) {
    qd::test::TempHome home;
    PluginRegistry registry;
    registerDesktopPlugins(registry);

    const QStringList expected{
        "AudioPlayerPlugin",   "ConnectivityPlugin", "DeviceInfoPlugin",     "FilePickerPlugin",
        "FileSelectorPlugin",  "BleCentralPlugin",   "DesktopScannerPlugin", "PcmSoundPlugin",
        "SecureStoragePlugin", "TextToSpeechPlugin", "LocationPlugin",       "BarcodeScannerPlugin",
        "PackageInfoPlugin",   "PdfPrintingPlugin",  "AudioRecorderPlugin",  "ScreenInfoPlugin",
        "PreferencesPlugin",   "SqlitePlugin",       "SqliteLibraryPlugin",  "PdfViewerPlugin",
        "UrlLauncherPlugin",   "VideoPlayerPlugin",  "WakeLockPlugin",       "WebViewPlugin",
        "WindowManagerPlugin"};
    EXPECT_EQ(registry.keys(), expected);

    // Registered for their place only: nothing in the application calls them.
    for (const char* inert : {"DeviceInfoPlugin", "PcmSoundPlugin", "LocationPlugin", "PackageInfoPlugin",
                              "ScreenInfoPlugin", "SqliteLibraryPlugin"}) {
        EXPECT_TRUE(registry.contains(QString::fromLatin1(inert))) << inert;
        EXPECT_EQ(registry.plugin(QString::fromLatin1(inert)), nullptr) << inert;
    }
}

TEST(DesktopPlugins, ServicesWithoutHardwareReportUnavailable) {
    qd::test::TempHome home;
    PluginRegistry registry;
    registerDesktopPlugins(registry);

    EXPECT_FALSE(registry.service<BleCentral>().isAvailable());
    EXPECT_FALSE(registry.service<AudioRecorder>().isAvailable());
    EXPECT_TRUE(registry.service<Preferences>().isAvailable());
    EXPECT_TRUE(registry.service<WindowManager>().isAvailable());
}

TEST(PluginRegistry, MissingServiceNamesTheInterface) {
    PluginRegistry registry;
    try {
        registry.service<Preferences>();
        FAIL() << "expected PlatformError";
    } catch (const PlatformError& error) {
        EXPECT_EQ(error.message(), "No platform service qd::plat::Preferences is registered");
    }
}

TEST(PluginRegistry, RefusesADuplicateKey) {
    PluginRegistry registry;
    registry.registerPlugin("A", nullptr);
    EXPECT_THROW(registry.registerPlugin("A", nullptr), PlatformError);
}

}  // namespace
