#include "tessary/services/harness_store.h"

#include "framework/core/json_parse.h"
#include "models/api/harness_api.h"
#include "plat/services/preferences.h"
#include "tessary/core/logging.h"
#include "tessary/services/harness_install_coordinator.h"
#include "tessary/services/harness_sync_service.h"

#include <QPointer>

namespace qd::tessary {

using framework::Json;

HarnessStore::HarnessStore(std::shared_ptr<HarnessSyncService> service, QObject* parent)
    : QObject(parent), service_(std::move(service)) {}

QString HarnessStore::contextKey(int languageType) const {
    QString merchant;
    try {
        merchant = service_->currentMerchant();
    } catch (const std::exception&) {
        merchant.clear();
    }
    const auto request = service_->buildManifestRequest(std::nullopt, languageType);
    return QStringLiteral("harness_manifest_v1|%1|%2|tessary|%3")
        .arg(request.product)
        .arg(merchant)
        .arg(languageType);
}

QCoro::Task<> HarnessStore::sync(int languageType) {
    if (isSyncing_.get()) {
        return []() -> QCoro::Task<> { co_return; }();
    }
    return runSync(languageType);
}

QCoro::Task<> HarnessStore::runSync(int languageType) {
    isSyncing_.set(true);
    QPointer<HarnessStore> alive(this);
    const std::shared_ptr<HarnessSyncService> service = service_;
    std::optional<QString> failure;
    try {
        const QString key = contextKey(languageType);
        ensureContextLoaded(key);
        const HarnessSyncSummary summary =
            co_await service->syncManifest(contextVersions_.value(key), false, languageType);
        if (!alive) {
            co_return;
        }
        if (summary.manifestVersion && !summary.manifestVersion->isEmpty()) {
            contextVersions_.insert(key, *summary.manifestVersion);
            try {
                service->preferences().setValue(key, *summary.manifestVersion);
            } catch (const std::exception& error) {
                qCWarning(lcTessary).noquote()
                    << "Failed to persist harness manifest version:" << error.what();
            }
        }
        if (!summary.agentPolicies.isEmpty()) {
            agentPolicies_ = {};
            Json array = Json::array();
            for (const models::HarnessAgentPolicy& policy : summary.agentPolicies) {
                agentPolicies_.insert(policy.agentId, policy);
                array.push_back(policy.toJson());
            }
            try {
                service->preferences().setValue(key + QStringLiteral("|agent_policies"),
                                                QString::fromStdString(array.dump()));
            } catch (const std::exception& error) {
                qCWarning(lcTessary).noquote() << "Failed to persist harness agent policies:" << error.what();
            }
        }
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!alive) {
        co_return;
    }
    if (failure) {
        qCCritical(lcTessary).noquote() << "Harness sync failed" << *failure;
    }
    isSyncing_.set(false);
}

void HarnessStore::ensureContextLoaded(const QString& key) {
    if (loadedContexts_.contains(key)) {
        return;
    }
    try {
        const QString version = service_->preferences().value(key).toString();
        if (!version.isEmpty()) {
            contextVersions_.insert(key, version);
        }
        const QString policies =
            service_->preferences().value(key + QStringLiteral("|agent_policies")).toString();
        if (!policies.isEmpty()) {
            restoreAgentPolicies(policies);
        }
    } catch (const std::exception& error) {
        qCWarning(lcTessary).noquote() << "Failed to load persisted harness context:" << error.what();
    }
    loadedContexts_.insert(key);
}

void HarnessStore::restoreAgentPolicies(const QString& text) {
    try {
        framework::JsonParseFailure failure;
        const Json decoded = framework::parseJson(text.toStdString(), &failure);
        if (decoded.is_discarded()) {
            throw framework::JsonError(failure.describe());
        }
        if (!decoded.is_array()) {
            return;
        }
        agentPolicies_ = {};
        for (const Json& element : decoded) {
            if (element.is_object()) {
                const auto policy = models::HarnessAgentPolicy::fromJson(element);
                agentPolicies_.insert(policy.agentId, policy);
            }
        }
    } catch (const std::exception& error) {
        qCWarning(lcTessary).noquote()
            << "Failed to restore harness agent policies from cache:" << error.what();
    }
}

HarnessMultiLangSyncService::HarnessMultiLangSyncService(std::shared_ptr<HarnessSyncService> ownService)
    : service_(std::move(ownService)) {}

QCoro::Task<framework::OrderedMap<qint64, HarnessLangSyncResult>> HarnessMultiLangSyncService::syncManifests(
    QList<qint64> languageTypes) {
    const std::shared_ptr<HarnessSyncService> service = service_;
    QList<qint64> distinct;
    for (qint64 type : languageTypes) {
        if (!distinct.contains(type)) {
            distinct.append(type);
        }
    }
    framework::OrderedMap<qint64, HarnessLangSyncResult> results;
    if (distinct.isEmpty()) {
        co_return results;
    }
    const auto single = service->buildManifestRequest(std::nullopt, int(distinct.first()));
    models::QueryHarnessManifestByLanguagesRequest request;
    request.product = single.product;
    request.layer = single.layer;
    request.clientPlatform = single.clientPlatform;
    request.executionProfile = single.executionProfile;
    request.languageTypes = distinct;
    request.deviceId = single.deviceId;
    request.capabilities = single.capabilities;
    request.appVersion = single.appVersion;
    request.merchant = single.merchant;
    request.channel = QStringLiteral("stable");
    models::HarnessMultiLangManifestResponse response;
    std::optional<QString> failure;
    try {
        response = co_await service->api().queryHarnessManifestByLanguages(request);
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (failure) {
        qCCritical(lcTessary).noquote() << "queryHarnessManifestByLanguages failed" << *failure;
        throw framework::Error(*failure);
    }
    framework::OrderedMap<qint64, models::HarnessManifest> byLanguage;
    for (const models::HarnessManifest& manifest : response.manifests) {
        if (manifest.languageType) {
            byLanguage.insert(*manifest.languageType, manifest);
        }
    }
    for (qint64 type : distinct) {
        const models::HarnessManifest* manifest = byLanguage.find(type);
        if (!manifest) {
            results.insert(type, {QStringLiteral("FAILED")});
            qCWarning(lcTessary).noquote()
                << QStringLiteral("Multi-lang Harness sync [lang=%1]: missing manifest").arg(type);
            continue;
        }
        const HarnessSyncSummary summary = co_await service->syncSuppliedManifest(int(type), *manifest);
        results.insert(type, {summary.result});
        qCInfo(lcTessary).noquote() << QStringLiteral(
                                           "Multi-lang Harness sync [lang=%1]: result=%2, total=%3/%4/%5")
                                           .arg(type)
                                           .arg(summary.result)
                                           .arg(summary.installed)
                                           .arg(summary.skipped)
                                           .arg(summary.failed);
    }
    co_return results;
}

}  // namespace qd::tessary
