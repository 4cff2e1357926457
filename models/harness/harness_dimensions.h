#pragma once

#include <QString>
#include <QStringList>

// The values that scope harness manifests, policies, releases and logs, and what this client
// sends for them. All harness endpoints use the same JSON keys and values.
namespace qd::models::harness_dimensions {

inline const QString kLayerTessary = QStringLiteral("tessary");
inline const QString kLayerLumvero = QStringLiteral("lumvero");
inline const QString kLayerMoravel = QStringLiteral("moravel");

inline const QString kPlatformDesktop = QStringLiteral("desktop");
inline const QString kPlatformMobile = QStringLiteral("mobile");

inline const QString kProfileFull = QStringLiteral("full");
inline const QString kProfileLite = QStringLiteral("lite");

inline const QString kChannelStable = QStringLiteral("stable");
inline const QString kChannelCanary = QStringLiteral("canary");
inline const QString kChannelDev = QStringLiteral("dev");

inline const QString kCapabilityLocalFs = QStringLiteral("local_fs");
inline const QString kCapabilityShell = QStringLiteral("shell");
inline const QString kCapabilityPython = QStringLiteral("python");

// What a desktop client can do; a mobile client has local_fs only.
inline QStringList desktopCapabilities() {
    return {kCapabilityLocalFs, kCapabilityShell, kCapabilityPython};
}

// The device identity this client reports.
inline const QString kDeviceId = QStringLiteral("macos");

}  // namespace qd::models::harness_dimensions
