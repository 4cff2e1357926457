#include "client/harness/harness_bundled_bootstrap_service.h"

#include "client/logging.h"
#include "framework/config/config.h"
#include "framework/core/errors.h"
#include "framework/core/json_parse.h"
#include "framework/stores/language_type.h"
#include "plat/services/preferences.h"
#include "tessary/services/harness_bundled_manifest_exception.h"
#include "tessary/services/package_files.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QPointer>
#include <QUrl>

namespace qd::client {

using framework::Json;
using tessary::HarnessBundledManifestException;

namespace {

constexpr auto kCatalogPath = "assets/harness/catalog.json";

[[noreturn]] void refuse(const char* code, const QString& message) {
    throw HarnessBundledManifestException(QString::fromLatin1(code), message);
}

Json mapOf(const Json& value, const QString& label) {
    if (!value.is_object()) {
        refuse("invalid_catalog", label + QStringLiteral(" must be an object."));
    }
    return value;
}

Json objectOf(const QByteArray& text, const QString& label) {
    framework::JsonParseFailure failure;
    const Json decoded =
        framework::parseJson(std::string_view(text.constData(), size_t(text.size())), &failure);
    if (decoded.is_discarded()) {
        throw framework::JsonError(label + QStringLiteral(": ") + failure.describe());
    }
    return mapOf(decoded, label);
}

Json member(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() ? Json() : *it;
}

QString textForm(const Json& value) {
    if (value.is_string()) {
        return framework::toQString(value.get<std::string>());
    }
    return QString::fromStdString(value.dump());
}

QString stringOf(const Json& value, const QString& label) {
    const QString text = value.is_null() ? QString() : textForm(value).trimmed();
    if (text.isEmpty()) {
        refuse("invalid_catalog", label + QStringLiteral(" must be non-empty."));
    }
    return text;
}

Json entriesOf(const Json& value) {
    Json out = Json::array();
    if (value.is_null()) {
        return out;
    }
    if (!value.is_array()) {
        throw framework::JsonError(QStringLiteral("A suite package list is not a list"));
    }
    for (const Json& element : value) {
        if (!element.is_object()) {
            continue;
        }
        Json copy = element;
        const auto status = element.find("status");
        copy["enabled"] = status == element.end() ? true : (*status == Json(1));
        out.push_back(std::move(copy));
    }
    return out;
}

bool isInteger(const Json& value) {
    return value.is_number_integer() || value.is_number_unsigned();
}

// Reads an asset in pieces, capped.
QByteArray readAsset(const QString& assetRoot, const QString& path) {
    QFile file(assetRoot + path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw framework::IoError(QStringLiteral("Missing asset ") + path, QString());
    }
    QByteArray bytes;
    while (!file.atEnd()) {
        bytes += file.read(1024 * 1024);
        if (bytes.size() > HarnessBundledBootstrapService::kMaxAssetBytes) {
            throw framework::IoError(QStringLiteral("Asset is larger than the limit: ") + path, QString());
        }
        if (file.error() != QFileDevice::NoError) {
            throw framework::IoError(QStringLiteral("Cannot read asset ") + path, QString());
        }
    }
    return bytes;
}

// Copies one package archive out of the assets into a private temporary file.
QCoro::Task<QString> writeArchiveAsset(QString assetRoot, tessary::HarnessPackageKind kind,
                                       QString packageUrl, QString artifactRoot) {
    const QString name = QUrl(packageUrl).path().section(u'/', -1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        !name.endsWith(QLatin1String(".zip"))) {
        refuse("invalid_artifact_name",
               QStringLiteral("Artifact URL does not resolve to a safe ZIP filename."));
    }
    static const char* const folders[] = {"plugins", "skills", "scenarios", "kbs"};
    const QString asset = artifactRoot + QLatin1String(folders[int(kind)]) + u'/' + name;
    QFile in(assetRoot + asset);
    if (!in.open(QIODevice::ReadOnly)) {
        throw framework::IoError(QStringLiteral("Missing asset ") + asset, QString());
    }
    const QString path =
        tessary::package_files::createTempFile(QStringLiteral("harness_asset_"), u'_' + name);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        throw framework::IoError(QStringLiteral("Cannot write ") + path, QString());
    }
    qint64 copied = 0;
    while (!in.atEnd()) {
        const QByteArray piece = in.read(1024 * 1024);
        copied += piece.size();
        if (piece.isEmpty() || copied > HarnessBundledBootstrapService::kMaxAssetBytes ||
            out.write(piece) != piece.size()) {
            out.close();
            tessary::package_files::removePath(path);
            throw framework::IoError(QStringLiteral("Cannot copy asset ") + asset, QString());
        }
    }
    out.flush();
    co_return path;
}

HarnessBundledBootstrapStatus statusOf(HarnessBundledBootstrapStatusKind kind, int languageType,
                                       std::optional<QString> code = std::nullopt,
                                       std::optional<QString> message = std::nullopt,
                                       std::optional<tessary::HarnessSyncSummary> summary = std::nullopt) {
    HarnessBundledBootstrapStatus status;
    status.kind = kind;
    status.languageType = languageType;
    status.code = std::move(code);
    status.message = std::move(message);
    status.summary = std::move(summary);
    return status;
}

}  // namespace

QString bundledBootstrapStatusName(HarnessBundledBootstrapStatusKind kind) {
    static const char* const names[] = {"idle", "running", "succeeded", "failed", "notBundled"};
    return QString::fromLatin1(names[int(kind)]);
}

BundledCatalogSelection selectBundledSuite(const QByteArray& catalogBytes,
                                           const BundledCatalogRequest& request,
                                           const std::function<QByteArray(const QString&)>& loadAsset) {
    const Json catalog = objectOf(catalogBytes, QString::fromLatin1(kCatalogPath));
    if (member(catalog, "schemaVersion") != Json(2) ||
        member(catalog, "clientAppCode") != Json("corvath_research_desktop") ||
        member(catalog, "appVersionCode") != Json(request.versionCode)) {
        refuse("catalog_contract_mismatch",
               QStringLiteral("The bundled Harness catalog does not match this client."));
    }
    const QString code = framework::LanguageType::toCode(request.languageType).toLower();
    const Json resources = mapOf(member(catalog, "resources"), QStringLiteral("resources"));
    const Json network =
        mapOf(member(resources, request.network.toStdString().c_str()), QStringLiteral("network"));
    const Json merchant = member(network, request.merchant.toStdString().c_str());
    if (!merchant.is_object() || !member(merchant, code.toStdString().c_str()).is_object()) {
        refuse("language_not_bundled", QStringLiteral("No bundled Harness suite is declared for %1/%2/%3.")
                                           .arg(request.network, request.merchant, code));
    }
    const Json entry = mapOf(member(merchant, code.toStdString().c_str()), QStringLiteral("catalog entry"));
    if (member(entry, "targetLanguageCode") != Json(code.toStdString()) ||
        member(entry, "targetLanguageType") != Json(request.languageType)) {
        refuse("language_mapping_mismatch",
               QStringLiteral("Catalog language does not match the active language."));
    }
    const QString root =
        QStringLiteral("assets/harness/%1/%2/%3/").arg(request.network, request.merchant, code);
    const QString manifestAsset = stringOf(member(entry, "manifestAsset"), QStringLiteral("manifestAsset"));
    const QString artifactRoot = stringOf(member(entry, "artifactRoot"), QStringLiteral("artifactRoot"));
    if (manifestAsset != root + QStringLiteral("manifest.json") || artifactRoot != root) {
        refuse("asset_path_not_allowed", QStringLiteral("Catalog asset path is outside its allow-list."));
    }
    const QByteArray manifestBytes = loadAsset(manifestAsset);
    const QString digest =
        QString::fromLatin1(QCryptographicHash::hash(manifestBytes, QCryptographicHash::Sha256).toHex());
    if (digest != stringOf(member(entry, "manifestSha256"), QStringLiteral("manifestSha256")).toLower()) {
        refuse("manifest_digest_mismatch",
               QStringLiteral("Bundled Suite Manifest digest does not match catalog."));
    }
    const Json suiteManifest = objectOf(manifestBytes, manifestAsset);
    const Json suite = mapOf(member(suiteManifest, "suite"), QStringLiteral("suite"));
    const QString sourceMerchant =
        stringOf(member(entry, "sourceMerchant"), QStringLiteral("sourceMerchant"));
    if (textForm(member(suite, "merchant")) != sourceMerchant ||
        member(suite, "id") != member(entry, "suiteId") ||
        member(suite, "suiteVersion") != member(entry, "suiteVersion")) {
        refuse("suite_mismatch", QStringLiteral("Bundled Suite Manifest identity does not match catalog."));
    }
    const Json sourceLanguage = member(entry, "sourceLanguageType");
    if (!isInteger(sourceLanguage)) {
        refuse("invalid_catalog", QStringLiteral("sourceLanguageType must be an integer."));
    }
    for (const char* list : {"plugins", "skills"}) {
        const Json items = member(suiteManifest, list);
        if (!items.is_array()) {
            continue;
        }
        for (const Json& item : items) {
            if (item.is_object() && member(item, "languageType") != sourceLanguage) {
                refuse("source_language_mismatch",
                       QStringLiteral("Bundled Suite package language does not match catalog source."));
            }
        }
    }
    const Json version = member(catalog, "catalogVersion");
    const Json runtime{{"notModified", false},
                       {"manifestVersion", "asset:" + textForm(version).toStdString()},
                       {"product", request.productLine},
                       {"layer", "tessary"},
                       {"clientPlatform", "desktop"},
                       {"executionProfile", "full"},
                       {"languageType", request.languageType},
                       {"plugins", entriesOf(member(suiteManifest, "plugins"))},
                       {"skills", entriesOf(member(suiteManifest, "skills"))},
                       {"scenarios", entriesOf(member(suiteManifest, "scenarios"))},
                       {"kbs", entriesOf(member(suiteManifest, "kbs"))},
                       {"agentPolicies", Json::array()},
                       {"skippedItems", Json::array()}};
    return {models::HarnessManifest::fromJson(runtime), root};
}

HarnessBundledBootstrapService::Settings HarnessBundledBootstrapService::Settings::application() {
    Settings settings;
    settings.merchant = tessary::HarnessSyncEnvironment::application().merchant;
    settings.isInternal = [] { return framework::Config::isInternal; };
    settings.versionCode = [] { return framework::Config::versionCode; };
    settings.productLine = [] { return qint64(framework::Config::productLine); };
    return settings;
}

HarnessBundledBootstrapService::HarnessBundledBootstrapService(
    std::shared_ptr<tessary::HarnessSyncService> syncService, std::shared_ptr<plat::Preferences> preferences,
    Settings settings, QObject* parent)
    : QObject(parent),
      syncService_(std::move(syncService)),
      preferences_(std::move(preferences)),
      settings_(std::move(settings)) {}

QString HarnessBundledBootstrapService::network() const {
    return settings_.isInternal() ? QStringLiteral("internal") : QStringLiteral("external");
}

QCoro::Task<std::optional<tessary::HarnessSyncSummary>> HarnessBundledBootstrapService::installForLanguage(
    int languageType) {
    QPointer<HarnessBundledBootstrapService> alive(this);
    const auto syncService = syncService_;
    setStatus(statusOf(HarnessBundledBootstrapStatusKind::running, languageType));
    const QString merchant = settings_.merchant();
    const QString assetRoot = settings_.assetRoot;
    std::optional<tessary::HarnessSyncSummary> summary;
    std::optional<HarnessBundledManifestException> refusal;
    std::exception_ptr failure;
    QString failureText;
    try {
        const BundledCatalogRequest request{network(), merchant, languageType, settings_.versionCode(),
                                            settings_.productLine()};
        const BundledCatalogSelection selection =
            selectBundledSuite(readAsset(assetRoot, QString::fromLatin1(kCatalogPath)), request,
                               [assetRoot](const QString& path) { return readAsset(assetRoot, path); });
        const QString artifactRoot = selection.artifactRoot;
        tessary::HarnessArchiveProvider provider = [assetRoot, artifactRoot](tessary::HarnessPackageKind kind,
                                                                             QString, QString packageUrl) {
            return writeArchiveAsset(assetRoot, kind, packageUrl, artifactRoot);
        };
        summary = co_await syncService->installBundledArchives(provider, languageType, selection.manifest);
    } catch (const HarnessBundledManifestException& error) {
        refusal = error;
    } catch (const std::exception& error) {
        failure = std::current_exception();
        failureText = QString::fromUtf8(error.what());
    }
    if (!alive) {
        co_return summary;
    }
    if (refusal) {
        if (refusal->code() == QLatin1String("language_not_bundled")) {
            qCInfo(lcClient).noquote()
                << QStringLiteral("No bundled Harness suite for languageType=%1; skipping.")
                       .arg(languageType);
            setStatus(statusOf(HarnessBundledBootstrapStatusKind::notBundled, languageType, refusal->code(),
                               refusal->message()));
            co_return std::nullopt;
        }
        setStatus(statusOf(HarnessBundledBootstrapStatusKind::failed, languageType, refusal->code(),
                           refusal->message()));
        throw *refusal;
    }
    if (failure) {
        setStatus(statusOf(HarnessBundledBootstrapStatusKind::failed, languageType,
                           QStringLiteral("bundled_bootstrap_failed"), failureText));
        std::rethrow_exception(failure);
    }
    qCInfo(lcClient).noquote() << QStringLiteral(
                                      "Bundled Harness bootstrap: languageType=%1 result=%2 installed=%3 "
                                      "skipped=%4 failed=%5")
                                      .arg(languageType)
                                      .arg(summary->result)
                                      .arg(summary->installed)
                                      .arg(summary->skipped)
                                      .arg(summary->failed);
    if (summary->failed != 0) {
        setStatus(statusOf(HarnessBundledBootstrapStatusKind::failed, languageType,
                           QStringLiteral("bundled_package_install_failed"),
                           QStringLiteral("%1 bundled package(s) failed to install.").arg(summary->failed),
                           summary));
    } else {
        setStatus(statusOf(HarnessBundledBootstrapStatusKind::succeeded, languageType, std::nullopt,
                           std::nullopt, summary));
    }
    co_return summary;
}

void HarnessBundledBootstrapService::setStatus(HarnessBundledBootstrapStatus status) {
    status_ = std::move(status);
    emit statusChanged();
    try {
        const QString key =
            QStringLiteral("harness.bundled_bootstrap.%1.%2.%3")
                .arg(network(), settings_.merchant(),
                     status_.languageType ? QString::number(*status_.languageType) : QStringLiteral("-"));
        const auto text = [](const std::optional<QString>& value) {
            return value ? Json(value->toStdString()) : Json(nullptr);
        };
        const Json value{
            {"status", bundledBootstrapStatusName(status_.kind).toStdString()},
            {"code", text(status_.code)},
            {"message", text(status_.message)},
            {"operationId",
             status_.summary ? Json(status_.summary->operationId.toStdString()) : Json(nullptr)},
            {"updatedAt", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString()}};
        preferences_->setValue(key, QString::fromStdString(value.dump()));
    } catch (const std::exception& error) {
        qCWarning(lcClient).noquote()
            << "Failed to persist bundled Harness bootstrap status:" << error.what();
    }
}

}  // namespace qd::client
