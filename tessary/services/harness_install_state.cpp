#include "tessary/services/harness_install_state.h"

#include "framework/core/json_parse.h"
#include "models/harness/harness_json.h"
#include "plat/services/preferences.h"
#include "tessary/core/logging.h"

#include <QHash>

namespace qd::tessary {

using framework::Json;
namespace hj = models::harness;

namespace {

constexpr const char* kSourceNames[] = {"bundledManifest", "bundledAsset", "network"};

Json textOrNull(const std::optional<QString>& value) {
    return value ? Json(framework::toStdString(*value)) : Json(nullptr);
}

QString normalized(const std::optional<QString>& value) {
    return value.value_or(QString()).trimmed();
}

HarnessPackageRecordMap readMap(const Json& value) {
    HarnessPackageRecordMap map;
    if (!value.is_object()) {
        return map;
    }
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (it.value().is_object()) {
            map.insert(framework::toQString(it.key()), HarnessInstalledPackageRecord::fromJson(it.value()));
        }
    }
    return map;
}

Json writeMap(const HarnessPackageRecordMap& map) {
    Json out = Json::object();
    for (const auto& [id, record] : map) {
        out[framework::toStdString(id)] = record.toJson();
    }
    return out;
}

}  // namespace

QString harnessPackageSourceName(HarnessPackageSource source) {
    return QString::fromLatin1(kSourceNames[int(source)]);
}

HarnessInstalledPackageRecord HarnessInstalledPackageRecord::fromJson(const Json& object) {
    HarnessInstalledPackageRecord r;
    const auto member = [&](const char* key) -> const Json& {
        static const Json null;
        const auto it = object.find(key);
        return it == object.end() ? null : *it;
    };
    r.version = hj::asStringOrNull(member("version"));
    r.sha256 = hj::asStringOrNull(member("sha256"));
    r.packageUrl = hj::asStringOrNull(member("packageUrl"));
    r.installPath = hj::asStringOrNull(member("installPath"));
    if (const Json& source = member("source"); !source.is_null()) {
        const QString name = hj::asString(source);
        for (int i = 0; i < 3; ++i) {
            if (name == QLatin1String(kSourceNames[i])) {
                r.source = HarnessPackageSource(i);
            }
        }
    }
    r.manifestVersion = hj::asStringOrNull(member("manifestVersion"));
    if (const Json& code = member("appVersionCode"); !code.is_null()) {
        r.appVersionCode = hj::asIntOrNull(code);
    }
    r.installedAt = hj::asStringOrNull(member("installedAt"));
    return r;
}

Json HarnessInstalledPackageRecord::toJson() const {
    Json out{{"version", textOrNull(version)},
             {"sha256", textOrNull(sha256)},
             {"packageUrl", textOrNull(packageUrl)},
             {"installPath", textOrNull(installPath)}};
    if (source) {
        out["source"] = kSourceNames[int(*source)];
    }
    if (manifestVersion) {
        out["manifestVersion"] = framework::toStdString(*manifestVersion);
    }
    if (appVersionCode) {
        out["appVersionCode"] = *appVersionCode;
    }
    if (installedAt) {
        out["installedAt"] = framework::toStdString(*installedAt);
    }
    return out;
}

bool HarnessInstalledPackageRecord::matches(const std::optional<QString>& otherVersion,
                                            const std::optional<QString>& otherSha256,
                                            const std::optional<QString>& otherUrl) const {
    return normalized(version) == normalized(otherVersion) &&
           normalized(sha256).toLower() == normalized(otherSha256).toLower() &&
           normalized(packageUrl) == normalized(otherUrl);
}

HarnessInstalledPackageRecord HarnessInstalledPackageRecord::copyWith(
    const std::optional<QString>& newVersion, const std::optional<QString>& newSha256,
    const std::optional<QString>& newUrl) const {
    HarnessInstalledPackageRecord copy = *this;
    copy.version = newVersion;
    if (newSha256) {
        copy.sha256 = newSha256;
    }
    if (newUrl) {
        copy.packageUrl = newUrl;
    }
    return copy;
}

HarnessInstallState HarnessInstallState::fromJson(const Json& object) {
    HarnessInstallState state;
    if (!object.is_object()) {
        return state;
    }
    const auto member = [&](const char* key) {
        const auto it = object.find(key);
        return it == object.end() ? Json() : *it;
    };
    state.plugins = readMap(member("plugins"));
    state.skills = readMap(member("skills"));
    state.scenarios = readMap(member("scenarios"));
    state.kbs = readMap(member("kbs"));
    return state;
}

Json HarnessInstallState::toJson() const {
    return Json{{"plugins", writeMap(plugins)},
                {"skills", writeMap(skills)},
                {"scenarios", writeMap(scenarios)},
                {"kbs", writeMap(kbs)}};
}

namespace {

// The last record read per key with the text it came from: an unchanged text is not parsed again
// (the result is the same), so attempts that change nothing stay cheap. UI thread only.
struct ParsedRecord {
    QString text;
    HarnessInstallState state;
};

QHash<QString, ParsedRecord>& parsedRecords() {
    static QHash<QString, ParsedRecord> records;
    return records;
}

}  // namespace

HarnessInstallState HarnessInstallState::load(plat::Preferences& preferences, const QString& key) {
    try {
        const QVariant value = preferences.value(key);
        const QString text = value.isValid() ? value.toString() : QString();
        if (text.isEmpty()) {
            return {};
        }
        auto& cache = parsedRecords();
        if (const auto it = cache.constFind(key); it != cache.constEnd() && it->text == text) {
            return it->state;
        }
        framework::JsonParseFailure failure;
        const Json decoded = framework::parseJson(text.toStdString(), &failure);
        if (decoded.is_discarded()) {
            qCWarning(lcTessary).noquote() << "Failed to load harness install state:" << failure.describe();
            return {};
        }
        HarnessInstallState state = decoded.is_object() ? fromJson(decoded) : HarnessInstallState{};
        if (cache.size() > 16) {
            cache.clear();
        }
        cache.insert(key, ParsedRecord{text, state});
        return state;
    } catch (const std::exception& error) {
        qCWarning(lcTessary).noquote() << "Failed to load harness install state:" << error.what();
        return {};
    }
}

void HarnessInstallState::save(plat::Preferences& preferences, const QString& key,
                               const HarnessInstallState& state) {
    try {
        preferences.setValue(key, QString::fromStdString(state.toJson().dump()));
    } catch (const std::exception& error) {
        qCWarning(lcTessary).noquote() << "Failed to save harness install state:" << error.what();
    }
}

}  // namespace qd::tessary
