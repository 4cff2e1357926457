#include "models/api/harness_api.h"

#include "framework/config/endpoints.h"
#include "models/api/reply_shapes.h"

namespace qd::models {

using framework::Json;

namespace {

template <class T>
T entityOf(const Json& data) {
    return T::fromJson(api_support::mapOrEmpty(data));
}

template <class T>
HarnessPagedResponse<T> pageOf(const Json& data) {
    return HarnessPagedResponse<T>::fromJson(api_support::mapOrEmpty(data));
}

bool deletedOf(const Json& data) {
    return HarnessApi::boolOrFalse(data);
}

}  // namespace

bool HarnessApi::boolOrFalse(const Json& value) {
    if (value.is_boolean()) {
        return value.get<bool>();
    }
    const QString text = value.is_string() ? framework::toQString(value.get_ref<const std::string&>())
                                           : framework::toQString(value.dump());
    const QString lower = text.toLower();
    return lower == QLatin1String("true") || lower == QLatin1String("1");
}

template <class T>
QCoro::Task<T> HarnessApi::postForEntity(const framework::Endpoint& endpoint, Json body) {
    return decoded<T>(dio(), dio()->post(endpoint.url(), std::move(body)), &entityOf<T>);
}

template <class T>
QCoro::Task<HarnessPagedResponse<T>> HarnessApi::postForPaged(const framework::Endpoint& endpoint,
                                                              Json body) {
    return decoded<HarnessPagedResponse<T>>(dio(), dio()->post(endpoint.url(), std::move(body)), &pageOf<T>);
}

QCoro::Task<bool> HarnessApi::postForBool(const framework::Endpoint& endpoint, Json body) {
    return decoded<bool>(dio(), dio()->post(endpoint.url(), std::move(body)), &deletedOf);
}

QCoro::Task<HarnessManifest> HarnessApi::queryHarnessManifest(QueryHarnessManifestRequest request) {
    return postForEntity<HarnessManifest>(framework::HarnessEndpoints::queryHarnessRuntimeManifest,
                                          request.toJson());
}

QCoro::Task<HarnessMultiLangManifestResponse> HarnessApi::queryHarnessManifestByLanguages(
    QueryHarnessManifestByLanguagesRequest request) {
    return postForEntity<HarnessMultiLangManifestResponse>(
        framework::HarnessEndpoints::queryHarnessManifestByLanguages, request.toJson());
}

QCoro::Task<HarnessClientSyncLog> HarnessApi::saveHarnessSyncReport(SaveHarnessSyncReportRequest request) {
    return postForEntity<HarnessClientSyncLog>(framework::HarnessEndpoints::saveHarnessRuntimeSyncReport,
                                               request.toJson());
}

QCoro::Task<HarnessPagedResponse<HarnessPluginPackage>> HarnessApi::queryHarnessPluginPackages(
    QueryHarnessPluginPackagesRequest request) {
    return postForPaged<HarnessPluginPackage>(framework::HarnessEndpoints::queryHarnessPluginPackages,
                                              request.toJson());
}

QCoro::Task<HarnessPluginPackage> HarnessApi::saveHarnessPluginPackage(
    SaveHarnessPluginPackageRequest request) {
    return postForEntity<HarnessPluginPackage>(framework::HarnessEndpoints::saveHarnessPluginPackage,
                                               request.toJson());
}

QCoro::Task<bool> HarnessApi::deleteHarnessPluginPackage(DeleteHarnessPluginPackageRequest request) {
    return postForBool(framework::HarnessEndpoints::deleteHarnessPluginPackage, request.toJson());
}

QCoro::Task<HarnessPagedResponse<HarnessSkillPackage>> HarnessApi::queryHarnessSkillPackages(
    QueryHarnessSkillPackagesRequest request) {
    return postForPaged<HarnessSkillPackage>(framework::HarnessEndpoints::queryHarnessSkillPackages,
                                             request.toJson());
}

QCoro::Task<HarnessSkillPackage> HarnessApi::saveHarnessSkillPackage(SaveHarnessSkillPackageRequest request) {
    return postForEntity<HarnessSkillPackage>(framework::HarnessEndpoints::saveHarnessSkillPackage,
                                              request.toJson());
}

QCoro::Task<bool> HarnessApi::deleteHarnessSkillPackage(DeleteHarnessSkillPackageRequest request) {
    return postForBool(framework::HarnessEndpoints::deleteHarnessSkillPackage, request.toJson());
}

QCoro::Task<HarnessPagedResponse<HarnessScenarioPackage>> HarnessApi::queryHarnessScenarioPackages(
    QueryHarnessScenarioPackagesRequest request) {
    return postForPaged<HarnessScenarioPackage>(framework::HarnessEndpoints::queryHarnessScenarioPackages,
                                                request.toJson());
}

QCoro::Task<HarnessScenarioPackage> HarnessApi::saveHarnessScenarioPackage(
    SaveHarnessScenarioPackageRequest request) {
    return postForEntity<HarnessScenarioPackage>(framework::HarnessEndpoints::saveHarnessScenarioPackage,
                                                 request.toJson());
}

QCoro::Task<bool> HarnessApi::deleteHarnessScenarioPackage(DeleteHarnessScenarioPackageRequest request) {
    return postForBool(framework::HarnessEndpoints::deleteHarnessScenarioPackage, request.toJson());
}

QCoro::Task<HarnessPagedResponse<HarnessKbPackage>> HarnessApi::queryHarnessKbPackages(
    QueryHarnessKbPackagesRequest request) {
    return postForPaged<HarnessKbPackage>(framework::HarnessEndpoints::queryHarnessKbPackages,
                                          request.toJson());
}

QCoro::Task<HarnessPagedResponse<HarnessAgentResource>> HarnessApi::queryHarnessAgentResources(
    QueryHarnessAgentResourcesRequest request) {
    return postForPaged<HarnessAgentResource>(framework::HarnessEndpoints::queryHarnessAgentResources,
                                              request.toJson());
}

QCoro::Task<HarnessPagedResponse<HarnessAgentPolicyRecord>> HarnessApi::queryHarnessAgentPolicies(
    QueryHarnessAgentPoliciesRequest request) {
    return postForPaged<HarnessAgentPolicyRecord>(framework::HarnessEndpoints::queryHarnessAgentPolicies,
                                                  request.toJson());
}

QCoro::Task<HarnessAgentPolicyRecord> HarnessApi::saveHarnessAgentPolicy(
    SaveHarnessAgentPolicyRequest request) {
    return postForEntity<HarnessAgentPolicyRecord>(framework::HarnessEndpoints::saveHarnessAgentPolicy,
                                                   request.toJson());
}

QCoro::Task<HarnessPagedResponse<HarnessPolicy>> HarnessApi::queryHarnessPolicies(
    QueryHarnessPoliciesRequest request) {
    return postForPaged<HarnessPolicy>(framework::HarnessEndpoints::queryHarnessGlobalPolicies,
                                       request.toJson());
}

QCoro::Task<HarnessPolicy> HarnessApi::saveHarnessGlobalPolicy(SaveHarnessPolicyRequest request) {
    return postForEntity<HarnessPolicy>(framework::HarnessEndpoints::saveHarnessGlobalPolicy,
                                        request.toJson());
}

QCoro::Task<bool> HarnessApi::deleteHarnessPolicy(DeleteHarnessPolicyRequest request) {
    return postForBool(framework::HarnessEndpoints::deleteHarnessGlobalPolicy, request.toJson());
}

QCoro::Task<HarnessPagedResponse<HarnessRoutingRule>> HarnessApi::queryHarnessRoutingRules(
    QueryHarnessRoutingRulesRequest request) {
    return postForPaged<HarnessRoutingRule>(framework::HarnessEndpoints::queryHarnessGlobalRoutingRules,
                                            request.toJson());
}

QCoro::Task<HarnessRoutingRule> HarnessApi::saveHarnessRoutingRule(SaveHarnessRoutingRuleRequest request) {
    return postForEntity<HarnessRoutingRule>(framework::HarnessEndpoints::saveHarnessGlobalRoutingRule,
                                             request.toJson());
}

QCoro::Task<HarnessPagedResponse<HarnessNamespace>> HarnessApi::queryHarnessNamespaces(
    QueryHarnessNamespacesRequest request) {
    return postForPaged<HarnessNamespace>(framework::HarnessEndpoints::queryHarnessGlobalNamespaces,
                                          request.toJson());
}

QCoro::Task<HarnessNamespace> HarnessApi::saveHarnessNamespace(SaveHarnessNamespaceRequest request) {
    return postForEntity<HarnessNamespace>(framework::HarnessEndpoints::saveHarnessGlobalNamespace,
                                           request.toJson());
}

QCoro::Task<HarnessPagedResponse<HarnessManifestRelease>> HarnessApi::queryHarnessReleases(
    QueryHarnessReleasesRequest request) {
    return postForPaged<HarnessManifestRelease>(framework::HarnessEndpoints::queryHarnessGlobalReleases,
                                                request.toJson());
}

QCoro::Task<HarnessPagedResponse<HarnessManifestRelease>> HarnessApi::queryHarnessManifestReleases(
    QueryHarnessReleasesRequest request) {
    return postForPaged<HarnessManifestRelease>(framework::HarnessEndpoints::queryHarnessManifestReleases,
                                                request.toJson());
}

QCoro::Task<HarnessManifestRelease> HarnessApi::saveHarnessGlobalRelease(SaveHarnessReleaseRequest request) {
    return postForEntity<HarnessManifestRelease>(framework::HarnessEndpoints::saveHarnessGlobalRelease,
                                                 request.toJson());
}

QCoro::Task<HarnessManifestRelease> HarnessApi::saveHarnessRelease(SaveHarnessReleaseRequest request) {
    return postForEntity<HarnessManifestRelease>(framework::HarnessEndpoints::saveHarnessManifestRelease,
                                                 request.toJson());
}

QCoro::Task<HarnessManifestRelease> HarnessApi::publishHarnessRelease(PublishHarnessReleaseRequest request) {
    return postForEntity<HarnessManifestRelease>(framework::HarnessEndpoints::publishHarnessGlobalRelease,
                                                 request.toJson());
}

QCoro::Task<HarnessManifestRelease> HarnessApi::rollbackHarnessRelease(
    RollbackHarnessReleaseRequest request) {
    return postForEntity<HarnessManifestRelease>(framework::HarnessEndpoints::rollbackHarnessGlobalRelease,
                                                 request.toJson());
}

QCoro::Task<HarnessPagedResponse<HarnessAuditLog>> HarnessApi::queryHarnessAuditLogs(
    QueryHarnessAuditLogsRequest request) {
    return postForPaged<HarnessAuditLog>(framework::HarnessEndpoints::queryHarnessGlobalAuditLogs,
                                         request.toJson());
}

QCoro::Task<HarnessPagedResponse<HarnessOperationLog>> HarnessApi::queryHarnessOperations(
    QueryHarnessOperationsRequest request) {
    return postForPaged<HarnessOperationLog>(framework::HarnessEndpoints::queryHarnessGlobalOperations,
                                             request.toJson());
}

QCoro::Task<HarnessMetricsResponse> HarnessApi::queryHarnessMetrics(QueryHarnessMetricsRequest request) {
    return postForEntity<HarnessMetricsResponse>(framework::HarnessEndpoints::queryHarnessGlobalMetrics,
                                                 request.toJson());
}

QCoro::Task<HarnessManifestImportResult> HarnessApi::importHarnessManifest(
    ImportHarnessManifestRequest request) {
    return postForEntity<HarnessManifestImportResult>(framework::HarnessEndpoints::importHarnessManifest,
                                                      request.toJson());
}

QCoro::Task<HarnessManifestPreviewResponse> HarnessApi::queryHarnessManifestPreview(
    QueryHarnessManifestPreviewRequest request) {
    return postForEntity<HarnessManifestPreviewResponse>(
        framework::HarnessEndpoints::queryHarnessManifestPreview, request.toJson());
}

QCoro::Task<HarnessManifestDeltaResponse> HarnessApi::queryHarnessManifestDelta(
    QueryHarnessManifestDeltaRequest request) {
    return postForEntity<HarnessManifestDeltaResponse>(framework::HarnessEndpoints::queryHarnessManifestDelta,
                                                       request.toJson());
}

}  // namespace qd::models
