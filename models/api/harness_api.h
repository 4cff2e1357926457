#pragma once

#include "framework/data/api/base_api.h"
#include "models/harness/harness_manifest.h"
#include "models/harness/harness_manifest_delta.h"
#include "models/harness/harness_package.h"
#include "models/harness/harness_paged_response.h"
#include "models/harness/harness_policy.h"
#include "models/harness/harness_release.h"
#include "models/harness/harness_sync_report.h"

#include <qcoro/qcorotask.h>

namespace qd::framework {
class Endpoint;
}

namespace qd::models {

// The harness backend: the manifest this installation should hold and its sync reports, and the
// administration console's packages, policies, routing rules, namespaces, releases, logs, metrics
// and manifest import. Every call POSTs the request's JSON to "/workbench/" + its path word and
// reads "data" leniently: a record from a non-object reads as from {}, a page from a non-object is
// empty, a deletion is true only for true, 1, "1" or "true" in any case. Transport and envelope
// failures (a missing "data" included) are recorded and rethrown.
class HarnessApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;

    QCoro::Task<HarnessManifest> queryHarnessManifest(QueryHarnessManifestRequest request);
    QCoro::Task<HarnessMultiLangManifestResponse> queryHarnessManifestByLanguages(
        QueryHarnessManifestByLanguagesRequest request);
    QCoro::Task<HarnessClientSyncLog> saveHarnessSyncReport(SaveHarnessSyncReportRequest request);
    QCoro::Task<HarnessPagedResponse<HarnessPluginPackage>> queryHarnessPluginPackages(
        QueryHarnessPluginPackagesRequest request);
    QCoro::Task<HarnessPluginPackage> saveHarnessPluginPackage(SaveHarnessPluginPackageRequest request);
    QCoro::Task<bool> deleteHarnessPluginPackage(DeleteHarnessPluginPackageRequest request);
    QCoro::Task<HarnessPagedResponse<HarnessSkillPackage>> queryHarnessSkillPackages(
        QueryHarnessSkillPackagesRequest request);
    QCoro::Task<HarnessSkillPackage> saveHarnessSkillPackage(SaveHarnessSkillPackageRequest request);
    QCoro::Task<bool> deleteHarnessSkillPackage(DeleteHarnessSkillPackageRequest request);
    QCoro::Task<HarnessPagedResponse<HarnessScenarioPackage>> queryHarnessScenarioPackages(
        QueryHarnessScenarioPackagesRequest request);
    QCoro::Task<HarnessScenarioPackage> saveHarnessScenarioPackage(SaveHarnessScenarioPackageRequest request);
    QCoro::Task<bool> deleteHarnessScenarioPackage(DeleteHarnessScenarioPackageRequest request);
    QCoro::Task<HarnessPagedResponse<HarnessKbPackage>> queryHarnessKbPackages(
        QueryHarnessKbPackagesRequest request);
    QCoro::Task<HarnessPagedResponse<HarnessAgentResource>> queryHarnessAgentResources(
        QueryHarnessAgentResourcesRequest request);
    QCoro::Task<HarnessPagedResponse<HarnessAgentPolicyRecord>> queryHarnessAgentPolicies(
        QueryHarnessAgentPoliciesRequest request);
    QCoro::Task<HarnessAgentPolicyRecord> saveHarnessAgentPolicy(SaveHarnessAgentPolicyRequest request);
    QCoro::Task<HarnessPagedResponse<HarnessPolicy>> queryHarnessPolicies(
        QueryHarnessPoliciesRequest request);
    QCoro::Task<HarnessPolicy> saveHarnessGlobalPolicy(SaveHarnessPolicyRequest request);
    QCoro::Task<bool> deleteHarnessPolicy(DeleteHarnessPolicyRequest request);
    QCoro::Task<HarnessPagedResponse<HarnessRoutingRule>> queryHarnessRoutingRules(
        QueryHarnessRoutingRulesRequest request);
    QCoro::Task<HarnessRoutingRule> saveHarnessRoutingRule(SaveHarnessRoutingRuleRequest request);
    QCoro::Task<HarnessPagedResponse<HarnessNamespace>> queryHarnessNamespaces(
        QueryHarnessNamespacesRequest request);
    QCoro::Task<HarnessNamespace> saveHarnessNamespace(SaveHarnessNamespaceRequest request);
    QCoro::Task<HarnessPagedResponse<HarnessManifestRelease>> queryHarnessReleases(
        QueryHarnessReleasesRequest request);
    QCoro::Task<HarnessPagedResponse<HarnessManifestRelease>> queryHarnessManifestReleases(
        QueryHarnessReleasesRequest request);
    QCoro::Task<HarnessManifestRelease> saveHarnessGlobalRelease(SaveHarnessReleaseRequest request);
    QCoro::Task<HarnessManifestRelease> saveHarnessRelease(SaveHarnessReleaseRequest request);
    QCoro::Task<HarnessManifestRelease> publishHarnessRelease(PublishHarnessReleaseRequest request);
    QCoro::Task<HarnessManifestRelease> rollbackHarnessRelease(RollbackHarnessReleaseRequest request);
    QCoro::Task<HarnessPagedResponse<HarnessAuditLog>> queryHarnessAuditLogs(
        QueryHarnessAuditLogsRequest request);
    QCoro::Task<HarnessPagedResponse<HarnessOperationLog>> queryHarnessOperations(
        QueryHarnessOperationsRequest request);
    QCoro::Task<HarnessMetricsResponse> queryHarnessMetrics(QueryHarnessMetricsRequest request);
    QCoro::Task<HarnessManifestImportResult> importHarnessManifest(ImportHarnessManifestRequest request);
    QCoro::Task<HarnessManifestPreviewResponse> queryHarnessManifestPreview(
        QueryHarnessManifestPreviewRequest request);
    QCoro::Task<HarnessManifestDeltaResponse> queryHarnessManifestDelta(
        QueryHarnessManifestDeltaRequest request);

    // A deletion's answer: a bool as it stands; otherwise true only for the text forms "true" (any
    // case, no trimming) and "1".
    static bool boolOrFalse(const framework::Json& value);

private:
    template <class T>
    QCoro::Task<T> postForEntity(const framework::Endpoint& endpoint, framework::Json body);
    template <class T>
    QCoro::Task<HarnessPagedResponse<T>> postForPaged(const framework::Endpoint& endpoint,
                                                      framework::Json body);
    QCoro::Task<bool> postForBool(const framework::Endpoint& endpoint, framework::Json body);
};

}  // namespace qd::models
