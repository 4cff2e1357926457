#include "models/harness/harness_policy.h"

namespace qd::models {

using framework::field;
using framework::RecordSchema;
using harness::tolerantField;

const RecordSchema<HarnessPolicy>& HarnessPolicy::fields() {
    using R = HarnessPolicy;
    static const RecordSchema<R> s{
        tolerantField("id", &R::id),
        tolerantField("policyKey", &R::policyKey),
        tolerantField("product", &R::product),
        tolerantField("merchant", &R::merchant),
        tolerantField("layer", &R::layer),
        tolerantField("scene", &R::scene),
        tolerantField("policyType", &R::policyType),
        tolerantField("languageType", &R::languageType),
        tolerantField("clientPlatform", &R::clientPlatform),
        tolerantField("executionProfile", &R::executionProfile),
        tolerantField("contentJson", &R::contentJson),
        tolerantField("priority", &R::priority),
        tolerantField("status", &R::status),
        tolerantField("createdAt", &R::createdAt),
        tolerantField("updatedAt", &R::updatedAt),
    };
    return s;
}

const RecordSchema<SaveHarnessPolicyRequest>& SaveHarnessPolicyRequest::schema() {
    using R = SaveHarnessPolicyRequest;
    static const RecordSchema<R> s{
        field("id", &R::id),
        field("policyKey", &R::policyKey),
        field("product", &R::product),
        field("merchant", &R::merchant),
        field("layer", &R::layer),
        field("scene", &R::scene),
        field("policyType", &R::policyType),
        field("languageType", &R::languageType),
        field("clientPlatform", &R::clientPlatform),
        field("executionProfile", &R::executionProfile),
        field("contentJson", &R::contentJson),
        field("priority", &R::priority),
        field("status", &R::status),
    };
    return s;
}

Json SaveHarnessPolicyRequest::toJson() const {
    return framework::toJson(*this);
}

const RecordSchema<QueryHarnessPoliciesRequest>& QueryHarnessPoliciesRequest::schema() {
    using R = QueryHarnessPoliciesRequest;
    static const RecordSchema<R> s{
        field("policyKey", &R::policyKey),
        field("product", &R::product),
        field("layer", &R::layer),
        field("policyType", &R::policyType),
        field("languageType", &R::languageType),
        field("status", &R::status),
        field("pageNo", &R::pageNo),
        field("pageSize", &R::pageSize),
    };
    return s;
}

Json QueryHarnessPoliciesRequest::toJson() const {
    return framework::toJson(*this);
}

const RecordSchema<DeleteHarnessPolicyRequest>& DeleteHarnessPolicyRequest::schema() {
    using R = DeleteHarnessPolicyRequest;
    static const RecordSchema<R> s{
        field("id", &R::id),
    };
    return s;
}

Json DeleteHarnessPolicyRequest::toJson() const {
    return framework::toJson(*this);
}

const RecordSchema<HarnessAgentPolicyRecord>& HarnessAgentPolicyRecord::fields() {
    using R = HarnessAgentPolicyRecord;
    static const RecordSchema<R> s{
        tolerantField("id", &R::id),
        tolerantField("policyKey", &R::policyKey),
        tolerantField("product", &R::product),
        tolerantField("merchant", &R::merchant),
        tolerantField("layer", &R::layer),
        tolerantField("clientPlatform", &R::clientPlatform),
        tolerantField("executionProfile", &R::executionProfile),
        tolerantField("scene", &R::scene),
        tolerantField("languageType", &R::languageType),
        tolerantField("agentId", &R::agentId),
        tolerantField("agentName", &R::agentName),
        tolerantField("icon", &R::icon),
        tolerantField("toolsJson", &R::toolsJson),
        tolerantField("skillsJson", &R::skillsJson),
        tolerantField("deniedToolsJson", &R::deniedToolsJson),
        tolerantField("requiredCapabilitiesJson", &R::requiredCapabilitiesJson),
        tolerantField("model", &R::model),
        tolerantField("mode", &R::mode),
        tolerantField("priority", &R::priority),
        tolerantField("status", &R::status),
        tolerantField("version", &R::version),
        tolerantField("createdAt", &R::createdAt),
        tolerantField("updatedAt", &R::updatedAt),
    };
    return s;
}

const RecordSchema<SaveHarnessAgentPolicyRequest>& SaveHarnessAgentPolicyRequest::schema() {
    using R = SaveHarnessAgentPolicyRequest;
    static const RecordSchema<R> s{
        field("policyKey", &R::policyKey),
        field("product", &R::product),
        field("merchant", &R::merchant),
        field("layer", &R::layer),
        field("clientPlatform", &R::clientPlatform),
        field("executionProfile", &R::executionProfile),
        field("scene", &R::scene),
        field("languageType", &R::languageType),
        field("agentId", &R::agentId),
        field("agentName", &R::agentName),
        field("icon", &R::icon),
        field("tools", &R::tools),
        field("skills", &R::skills),
        field("deniedTools", &R::deniedTools),
        field("requiredCapabilities", &R::requiredCapabilities),
        field("model", &R::model),
        field("mode", &R::mode),
        field("priority", &R::priority),
        field("status", &R::status),
    };
    return s;
}

Json SaveHarnessAgentPolicyRequest::toJson() const {
    return framework::toJson(*this);
}

const RecordSchema<QueryHarnessAgentPoliciesRequest>& QueryHarnessAgentPoliciesRequest::schema() {
    using R = QueryHarnessAgentPoliciesRequest;
    static const RecordSchema<R> s{
        field("product", &R::product),
        field("layer", &R::layer),
        field("clientPlatform", &R::clientPlatform),
        field("executionProfile", &R::executionProfile),
        field("languageType", &R::languageType),
        field("scene", &R::scene),
        field("agentId", &R::agentId),
        field("status", &R::status),
        field("pageNo", &R::pageNo),
        field("pageSize", &R::pageSize),
    };
    return s;
}

Json QueryHarnessAgentPoliciesRequest::toJson() const {
    return framework::toJson(*this);
}

const RecordSchema<HarnessRoutingRule>& HarnessRoutingRule::fields() {
    using R = HarnessRoutingRule;
    static const RecordSchema<R> s{
        tolerantField("id", &R::id),
        tolerantField("product", &R::product),
        tolerantField("layer", &R::layer),
        tolerantField("routeKey", &R::routeKey),
        tolerantField("conditionExpr", &R::conditionExpr),
        tolerantField("targetPolicyKey", &R::targetPolicyKey),
        tolerantField("priority", &R::priority),
        tolerantField("status", &R::status),
        tolerantField("createdAt", &R::createdAt),
        tolerantField("updatedAt", &R::updatedAt),
    };
    return s;
}

const RecordSchema<SaveHarnessRoutingRuleRequest>& SaveHarnessRoutingRuleRequest::schema() {
    using R = SaveHarnessRoutingRuleRequest;
    static const RecordSchema<R> s{
        field("id", &R::id),
        field("product", &R::product),
        field("layer", &R::layer),
        field("routeKey", &R::routeKey),
        field("conditionExpr", &R::conditionExpr),
        field("targetPolicyKey", &R::targetPolicyKey),
        field("priority", &R::priority),
        field("status", &R::status),
    };
    return s;
}

Json SaveHarnessRoutingRuleRequest::toJson() const {
    return framework::toJson(*this);
}

const RecordSchema<QueryHarnessRoutingRulesRequest>& QueryHarnessRoutingRulesRequest::schema() {
    using R = QueryHarnessRoutingRulesRequest;
    static const RecordSchema<R> s{
        field("product", &R::product), field("layer", &R::layer),   field("routeKey", &R::routeKey),
        field("status", &R::status),   field("pageNo", &R::pageNo), field("pageSize", &R::pageSize),
    };
    return s;
}

Json QueryHarnessRoutingRulesRequest::toJson() const {
    return framework::toJson(*this);
}

const RecordSchema<HarnessNamespace>& HarnessNamespace::fields() {
    using R = HarnessNamespace;
    static const RecordSchema<R> s{
        tolerantField("id", &R::id),
        tolerantField("product", &R::product),
        tolerantField("layer", &R::layer),
        tolerantField("namespaceKey", &R::namespaceKey),
        tolerantField("description", &R::description),
        tolerantField("status", &R::status),
        tolerantField("createdAt", &R::createdAt),
        tolerantField("updatedAt", &R::updatedAt),
    };
    return s;
}

const RecordSchema<SaveHarnessNamespaceRequest>& SaveHarnessNamespaceRequest::schema() {
    using R = SaveHarnessNamespaceRequest;
    static const RecordSchema<R> s{
        field("id", &R::id),
        field("product", &R::product),
        field("layer", &R::layer),
        field("namespaceKey", &R::namespaceKey),
        field("description", &R::description),
        field("status", &R::status),
    };
    return s;
}

Json SaveHarnessNamespaceRequest::toJson() const {
    return framework::toJson(*this);
}

const RecordSchema<QueryHarnessNamespacesRequest>& QueryHarnessNamespacesRequest::schema() {
    using R = QueryHarnessNamespacesRequest;
    static const RecordSchema<R> s{
        field("product", &R::product), field("layer", &R::layer),       field("status", &R::status),
        field("pageNo", &R::pageNo),   field("pageSize", &R::pageSize),
    };
    return s;
}

Json QueryHarnessNamespacesRequest::toJson() const {
    return framework::toJson(*this);
}
}  // namespace qd::models
