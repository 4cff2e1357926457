#pragma once

#include "framework/core/json.h"
#include "framework/core/ordered_map.h"

#include <QString>

#include <optional>

namespace qd::plat {
class Preferences;
}

namespace qd::tessary {

// Where an installed harness package came from; stored by member name.
enum class HarnessPackageSource { bundledManifest, bundledAsset, network };
QString harnessPackageSourceName(HarnessPackageSource source);

// One installed harness package as the install record keeps it.
struct HarnessInstalledPackageRecord {
    std::optional<QString> version;
    std::optional<QString> sha256;
    std::optional<QString> packageUrl;
    std::optional<QString> installPath;
    std::optional<HarnessPackageSource> source;
    std::optional<QString> manifestVersion;
    std::optional<qint64> appVersionCode;
    std::optional<QString> installedAt;  // UTC, ISO-8601 with milliseconds and "Z"

    // Tolerant: text fields take any value's text form (empty stays unset), "appVersionCode" an
    // integer or integer text, "source" an exact member name.
    static HarnessInstalledPackageRecord fromJson(const framework::Json& object);
    // "version", "sha256", "packageUrl", "installPath" always (null when unset), the rest when set.
    framework::Json toJson() const;
    // Versions and URLs trimmed and compared exactly, digests trimmed and compared in lower case;
    // unset equals empty.
    bool matches(const std::optional<QString>& version, const std::optional<QString>& sha256,
                 const std::optional<QString>& packageUrl) const;
    // The version always replaced; digest and URL only where given.
    HarnessInstalledPackageRecord copyWith(const std::optional<QString>& version,
                                           const std::optional<QString>& sha256,
                                           const std::optional<QString>& packageUrl) const;
    bool operator==(const HarnessInstalledPackageRecord&) const = default;
};

using HarnessPackageRecordMap = framework::OrderedMap<QString, HarnessInstalledPackageRecord>;

// The install record: four maps from package id to installed package.
struct HarnessInstallState {
    HarnessPackageRecordMap plugins;
    HarnessPackageRecordMap skills;
    HarnessPackageRecordMap scenarios;
    HarnessPackageRecordMap kbs;

    bool isEmpty() const {
        return plugins.isEmpty() && skills.isEmpty() && scenarios.isEmpty() && kbs.isEmpty();
    }
    // A map that is not an object reads empty; entries whose value is not an object are dropped.
    static HarnessInstallState fromJson(const framework::Json& object);
    framework::Json toJson() const;

    // The text under `key`; missing, empty or non-object text reads empty, a syntax error too
    // (with the warning "Failed to load harness install state: ..."). Never raises.
    static HarnessInstallState load(plat::Preferences& preferences, const QString& key);
    // Failures are logged as "Failed to save harness install state: ..." and not passed on.
    static void save(plat::Preferences& preferences, const QString& key, const HarnessInstallState& state);
};

}  // namespace qd::tessary
