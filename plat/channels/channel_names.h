#pragma once

namespace qd::plat::channels {

// Desktop document scanner: one method channel and two event channels.
inline constexpr char kDesktopScanner[] = "desktop_scanner";
inline constexpr char kDesktopScannerDevices[] = "desktop_scanner_get_devices";
inline constexpr char kDesktopScannerScan[] = "desktop_scanner_scan";

// Biosignal acquisition and signal analysis. Their native sides are not part of this host: calls
// on them fail with MissingPluginError.
inline constexpr char kBiosignal[] = "biosignal_plugin";
inline constexpr char kBiosignalEvents[] = "biosignal_plugin_event_data";
inline constexpr char kSignalAnalysis[] = "CorvathPyRuntime";

}  // namespace qd::plat::channels
