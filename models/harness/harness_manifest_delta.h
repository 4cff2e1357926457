#pragma once

#include "models/harness/harness_fields.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

// The preflight's two server queries: the preview (what each platform would receive now) and the
// delta (what changed since a baseline release), with their replies. Replies are read only.

namespace qd::models {

using framework::Json;

// One package as a client of the platform would get it; `action` is "will_install", "skipped" or "disabled".
struct HarnessManifestPreviewPackageItem : harness::HarnessRecord<HarnessManifestPreviewPackageItem> {
    QString type;
    QString id;
    std::optional<QString> version;
    bool enabled = true;
    QStringList requiredCapabilities;
    QStringList allowedPlatforms;
    QString action;
    std::optional<QString> skipReason;

    static const framework::RecordSchema<HarnessManifestPreviewPackageItem>& fields();
    bool operator==(const HarnessManifestPreviewPackageItem&) const = default;
};

// One package against the baseline; `action` is "new_install", "upgrade", "no_change", "skipped" or
// "disabled".
struct HarnessManifestDeltaPackageItem : harness::HarnessRecord<HarnessManifestDeltaPackageItem> {
    QString type;
    QString id;
    QString action;
    std::optional<QString> version;
    std::optional<QString> baselineVersion;
    std::optional<QString> skipReason;
    bool enabled = true;
    QStringList requiredCapabilities;
    QStringList allowedPlatforms;

    static const framework::RecordSchema<HarnessManifestDeltaPackageItem>& fields();
    bool operator==(const HarnessManifestDeltaPackageItem&) const = default;
};

struct HarnessManifestPreviewPlatformResult : harness::HarnessRecord<HarnessManifestPreviewPlatformResult> {
    QList<HarnessManifestPreviewPackageItem> packages;

    static const framework::RecordSchema<HarnessManifestPreviewPlatformResult>& fields();
    bool operator==(const HarnessManifestPreviewPlatformResult&) const = default;
};

struct HarnessManifestDeltaPlatformResult : harness::HarnessRecord<HarnessManifestDeltaPlatformResult> {
    QList<HarnessManifestDeltaPackageItem> packages;

    static const framework::RecordSchema<HarnessManifestDeltaPlatformResult>& fields();
    bool operator==(const HarnessManifestDeltaPlatformResult&) const = default;
};

// What each platform would receive from the current runtime manifest of a scope.
struct QueryHarnessManifestPreviewRequest {
    qint64 product = 0;
    std::optional<QString> layer;
    qint64 languageType = 0;
    QStringList platforms;

    static const framework::RecordSchema<QueryHarnessManifestPreviewRequest>& schema();
    Json toJson() const;
};

// What changed per platform since the release with `baselineManifestVersion`.
struct QueryHarnessManifestDeltaRequest {
    qint64 product = 0;
    std::optional<QString> layer;
    qint64 languageType = 0;
    QStringList platforms;
    std::optional<QString> baselineManifestVersion;

    static const framework::RecordSchema<QueryHarnessManifestDeltaRequest>& schema();
    Json toJson() const;
};
// Platform name → result, in the order of the reply.
template <class T>
struct HarnessPlatformResults {
    QList<QPair<QString, T>> entries;

    // A value that is not an object gives none; an entry whose value is not an object gives a
    // result without packages.
    static HarnessPlatformResults fromJson(const Json& platforms) {
        HarnessPlatformResults out;
        if (!platforms.is_object()) {
            return out;
        }
        for (const auto& [name, value] : platforms.items()) {
            out.entries.append({framework::toQString(name), T::fromJson(value)});
        }
        return out;
    }
    // The result for a platform, or null when the reply lacks it.
    const T* value(const QString& platform) const {
        for (const auto& entry : entries) {
            if (entry.first == platform) {
                return &entry.second;
            }
        }
        return nullptr;
    }
    qsizetype size() const { return entries.size(); }
};

struct HarnessManifestPreviewResponse {
    HarnessPlatformResults<HarnessManifestPreviewPlatformResult> platforms;
    static HarnessManifestPreviewResponse fromJson(const Json& object);
};

struct HarnessManifestDeltaResponse {
    HarnessPlatformResults<HarnessManifestDeltaPlatformResult> platforms;
    static HarnessManifestDeltaResponse fromJson(const Json& object);
};

}  // namespace qd::models
