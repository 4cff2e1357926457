#pragma once

#include "models/harness/harness_fields.h"

#include <QString>
#include <QStringList>

#include <optional>

// Global policies, agent policies, routing rules and namespaces of the harness backend, with the
// console's requests. Every writer emits all of its keys in order, null where a value is absent;
// page replies read through HarnessPagedResponse.

namespace qd::models {

using framework::Json;

// A global policy: which packages a client context may use, as a JSON content text.
struct HarnessPolicy : harness::HarnessRecord<HarnessPolicy> {
    std::optional<qint64> id;
    std::optional<QString> policyKey;
    std::optional<qint64> product;
    std::optional<QString> merchant;
    std::optional<QString> layer;
    std::optional<QString> scene;
    std::optional<QString> policyType;
    std::optional<qint64> languageType;
    std::optional<QString> clientPlatform;
    std::optional<QString> executionProfile;
    std::optional<QString> contentJson;
    std::optional<qint64> priority;
    std::optional<qint64> status;
    std::optional<qint64> createdAt;
    std::optional<qint64> updatedAt;

    static const framework::RecordSchema<HarnessPolicy>& fields();
    bool operator==(const HarnessPolicy&) const = default;
};

// Creates a policy (no id) or changes one; all thirteen keys.
struct SaveHarnessPolicyRequest {
    std::optional<qint64> id;
    std::optional<QString> policyKey;
    qint64 product = 0;
    std::optional<QString> merchant;
    std::optional<QString> layer;
    std::optional<QString> scene;
    std::optional<QString> policyType;
    qint64 languageType = 0;
    std::optional<QString> clientPlatform;
    std::optional<QString> executionProfile;
    std::optional<QString> contentJson;
    std::optional<qint64> priority;
    std::optional<qint64> status;

    static const framework::RecordSchema<SaveHarnessPolicyRequest>& schema();
    Json toJson() const;
};

// Reply: a page of HarnessPolicy. None for policyType asks for every type.
struct QueryHarnessPoliciesRequest {
    std::optional<QString> policyKey;
    qint64 product = 0;
    std::optional<QString> layer;
    std::optional<QString> policyType;
    std::optional<qint64> languageType;
    std::optional<qint64> status;
    std::optional<qint64> pageNo;
    qint64 pageSize = 0;

    static const framework::RecordSchema<QueryHarnessPoliciesRequest>& schema();
    Json toJson() const;
};

struct DeleteHarnessPolicyRequest {
    qint64 id = 0;

    static const framework::RecordSchema<DeleteHarnessPolicyRequest>& schema();
    Json toJson() const;
};

// An agent policy as the server stores it: its lists are JSON texts.
struct HarnessAgentPolicyRecord : harness::HarnessRecord<HarnessAgentPolicyRecord> {
    std::optional<qint64> id;
    std::optional<QString> policyKey;
    std::optional<qint64> product;
    std::optional<QString> merchant;
    std::optional<QString> layer;
    std::optional<QString> clientPlatform;
    std::optional<QString> executionProfile;
    std::optional<QString> scene;
    std::optional<qint64> languageType;
    std::optional<QString> agentId;
    std::optional<QString> agentName;
    std::optional<QString> icon;
    std::optional<QString> toolsJson;
    std::optional<QString> skillsJson;
    std::optional<QString> deniedToolsJson;
    std::optional<QString> requiredCapabilitiesJson;
    std::optional<QString> model;
    std::optional<QString> mode;
    std::optional<qint64> priority;
    std::optional<qint64> status;
    std::optional<qint64> version;
    std::optional<qint64> createdAt;
    std::optional<qint64> updatedAt;

    static const framework::RecordSchema<HarnessAgentPolicyRecord>& fields();
    bool operator==(const HarnessAgentPolicyRecord&) const = default;
};

// Sends the lists as JSON arrays; all nineteen keys.
struct SaveHarnessAgentPolicyRequest {
    std::optional<QString> policyKey;
    qint64 product = 0;
    std::optional<QString> merchant;
    std::optional<QString> layer;
    std::optional<QString> clientPlatform;
    std::optional<QString> executionProfile;
    std::optional<QString> scene;
    qint64 languageType = 0;
    std::optional<QString> agentId;
    std::optional<QString> agentName;
    std::optional<QString> icon;
    QStringList tools;
    QStringList skills;
    QStringList deniedTools;
    QStringList requiredCapabilities;
    std::optional<QString> model;
    std::optional<QString> mode;
    std::optional<qint64> priority;
    qint64 status = 1;

    static const framework::RecordSchema<SaveHarnessAgentPolicyRequest>& schema();
    Json toJson() const;
};

// Reply: a page of HarnessAgentPolicyRecord.
struct QueryHarnessAgentPoliciesRequest {
    qint64 product = 0;
    std::optional<QString> layer;
    std::optional<QString> clientPlatform;
    std::optional<QString> executionProfile;
    std::optional<qint64> languageType;
    std::optional<QString> scene;
    std::optional<QString> agentId;
    std::optional<qint64> status;
    std::optional<qint64> pageNo;
    qint64 pageSize = 0;

    static const framework::RecordSchema<QueryHarnessAgentPoliciesRequest>& schema();
    Json toJson() const;
};

// Routes a client context whose condition holds to a target policy.
struct HarnessRoutingRule : harness::HarnessRecord<HarnessRoutingRule> {
    std::optional<qint64> id;
    std::optional<qint64> product;
    std::optional<QString> layer;
    std::optional<QString> routeKey;
    std::optional<QString> conditionExpr;
    std::optional<QString> targetPolicyKey;
    std::optional<qint64> priority;
    std::optional<qint64> status;
    std::optional<qint64> createdAt;
    std::optional<qint64> updatedAt;

    static const framework::RecordSchema<HarnessRoutingRule>& fields();
    bool operator==(const HarnessRoutingRule&) const = default;
};

struct SaveHarnessRoutingRuleRequest {
    std::optional<qint64> id;
    qint64 product = 0;
    std::optional<QString> layer;
    std::optional<QString> routeKey;
    std::optional<QString> conditionExpr;
    std::optional<QString> targetPolicyKey;
    qint64 priority = 100;
    qint64 status = 1;

    static const framework::RecordSchema<SaveHarnessRoutingRuleRequest>& schema();
    Json toJson() const;
};

// Reply: a page of HarnessRoutingRule.
struct QueryHarnessRoutingRulesRequest {
    qint64 product = 0;
    std::optional<QString> layer;
    std::optional<QString> routeKey;
    std::optional<qint64> status;
    qint64 pageNo = 0;
    qint64 pageSize = 0;

    static const framework::RecordSchema<QueryHarnessRoutingRulesRequest>& schema();
    Json toJson() const;
};

struct HarnessNamespace : harness::HarnessRecord<HarnessNamespace> {
    std::optional<qint64> id;
    std::optional<qint64> product;
    std::optional<QString> layer;
    std::optional<QString> namespaceKey;
    std::optional<QString> description;
    std::optional<qint64> status;
    std::optional<qint64> createdAt;
    std::optional<qint64> updatedAt;

    static const framework::RecordSchema<HarnessNamespace>& fields();
    bool operator==(const HarnessNamespace&) const = default;
};

struct SaveHarnessNamespaceRequest {
    std::optional<qint64> id;
    qint64 product = 0;
    std::optional<QString> layer;
    std::optional<QString> namespaceKey;
    std::optional<QString> description;
    qint64 status = 1;

    static const framework::RecordSchema<SaveHarnessNamespaceRequest>& schema();
    Json toJson() const;
};

// Reply: a page of HarnessNamespace.
struct QueryHarnessNamespacesRequest {
    qint64 product = 0;
    std::optional<QString> layer;
    std::optional<qint64> status;
    qint64 pageNo = 0;
    qint64 pageSize = 0;

    static const framework::RecordSchema<QueryHarnessNamespacesRequest>& schema();
    Json toJson() const;
};
}  // namespace qd::models
