#include "tessary/stores/resource_observability_store.h"

namespace qd::tessary {

void ResourceObservabilityStore::record(ResourceCallRecord call) {
    ++total_;
    ++(call.success ? succeeded_ : failed_);
    records_.prepend(std::move(call));  // latest first: the inspector shows the first 20
}

std::map<models::ResourceType, int> ResourceObservabilityStore::statsByType() const {
    std::map<models::ResourceType, int> counts;
    for (const ResourceCallRecord& call : records_) {
        ++counts[call.resourceType];
    }
    return counts;
}

QHash<QString, int> ResourceObservabilityStore::dimensionCounts(
    const std::function<QString(const ResourceCallRecord&)>& dimension) const {
    QHash<QString, int> counts;
    for (const ResourceCallRecord& call : records_) {
        ++counts[dimension(call)];
    }
    return counts;
}

QHash<QString, int> ResourceObservabilityStore::statsBySession() const {
    return dimensionCounts([](const ResourceCallRecord& call) { return call.sessionId; });
}

QHash<QString, int> ResourceObservabilityStore::statsByKivo() const {
    return dimensionCounts([](const ResourceCallRecord& call) { return call.kivoId; });
}

QHash<QString, int> ResourceObservabilityStore::statsByAgent() const {
    return dimensionCounts([](const ResourceCallRecord& call) { return call.agentId; });
}

std::optional<std::chrono::microseconds> ResourceObservabilityStore::averageDuration() const {
    qint64 sum = 0;
    qint64 count = 0;
    for (const ResourceCallRecord& call : records_) {
        if (call.duration) {
            sum += call.duration->count();
            ++count;
        }
    }
    if (count == 0) {
        return std::nullopt;
    }
    return std::chrono::microseconds(sum / count);
}

QList<ResourceCallNode> ResourceObservabilityStore::buildCausalTree() const {
    QList<ResourceCallNode> sessions;
    for (const ResourceCallRecord& call : records_) {
        auto session = std::find_if(sessions.begin(), sessions.end(), [&call](const ResourceCallNode& node) {
            return node.label == call.sessionId;
        });
        if (session == sessions.end()) {
            sessions.append({QStringLiteral("session:") + call.sessionId, call.sessionId, {}, std::nullopt});
            session = sessions.end() - 1;
        }
        auto agent =
            std::find_if(session->children.begin(), session->children.end(),
                         [&call](const ResourceCallNode& node) { return node.label == call.agentId; });
        if (agent == session->children.end()) {
            session->children.append(
                {QStringLiteral("agent:") + call.agentId, call.agentId, {}, std::nullopt});
            agent = session->children.end() - 1;
        }
        agent->children.append({call.resourceUrn, call.resourceUrn, {}, call});
    }
    return sessions;
}

void ResourceObservabilityStore::dispose() {
    records_.clear();
}

}  // namespace qd::tessary
