#pragma once

#include "models/resource/resource_type.h"

#include <QHash>
#include <QList>
#include <QString>

#include <chrono>
#include <functional>
#include <map>
#include <optional>

namespace qd::tessary {

// One call of a registered resource, as the debug inspector shows it.
struct ResourceCallRecord {
    models::ResourceType resourceType = models::ResourceType::skill;
    QString resourceUrn;
    QString sessionId;
    QString kivoId;
    QString agentId;
    std::optional<std::chrono::microseconds> duration;
    bool success = true;
};

// A node of the causal tree: a session, an agent of it, or one call (the leaf).
struct ResourceCallNode {
    QString id;
    QString label;
    QList<ResourceCallNode> children;
    std::optional<ResourceCallRecord> record;
};

// Records of resource calls and the views the debug inspector derives from them. Nothing records
// calls yet, so every view is empty; `record` is where a recorder would report. UI thread only.
class ResourceObservabilityStore {
public:
    ResourceObservabilityStore() = default;

    void record(ResourceCallRecord call);

    QList<ResourceCallRecord> callHistory() const { return records_; }
    std::map<models::ResourceType, int> statsByType() const;
    QHash<QString, int> statsBySession() const;
    QHash<QString, int> statsByKivo() const;
    QHash<QString, int> statsByAgent() const;
    // Mean of the recorded durations (integer microseconds); none without any.
    std::optional<std::chrono::microseconds> averageDuration() const;
    // Sessions in first-seen order, their agents, their calls.
    QList<ResourceCallNode> buildCausalTree() const;

    int totalCalls() const { return total_; }
    int succeededCalls() const { return succeeded_; }
    int failedCalls() const { return failed_; }

    void dispose();

private:
    QHash<QString, int> dimensionCounts(
        const std::function<QString(const ResourceCallRecord&)>& dimension) const;

    QList<ResourceCallRecord> records_;
    int total_ = 0;
    int succeeded_ = 0;
    int failed_ = 0;
};

}  // namespace qd::tessary
