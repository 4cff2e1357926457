#include "tessary/core/registry/resource_registry.h"

#include "tessary/core/logging.h"

namespace qd::tessary {

QString resourceScopeText(ResourceScope scope) {
    switch (scope) {
        case ResourceScope::system:
            return QStringLiteral("ResourceScope.system");
        case ResourceScope::account:
            return QStringLiteral("ResourceScope.account");
        case ResourceScope::kivo:
            return QStringLiteral("ResourceScope.kivo");
    }
    return {};
}

QString ResourceNamespace::key() const {
    switch (scope) {
        case ResourceScope::system:
            return QStringLiteral("system:") + language.value_or(QString());
        case ResourceScope::account:
            return QStringLiteral("account");
        case ResourceScope::kivo:
            return QStringLiteral("kivo:") + kivoId.value_or(QString());
    }
    return {};
}

QString resourceEdgeKindText(ResourceEdgeKind kind) {
    return kind == ResourceEdgeKind::exposes ? QStringLiteral("ResourceEdgeKind.exposes")
                                             : QStringLiteral("ResourceEdgeKind.requires");
}

QString ResourceEdge::identity() const {
    return (kind == ResourceEdgeKind::exposes ? QStringLiteral("e ") : QStringLiteral("r ")) +
           from.toString() + u' ' + to.toString();
}

QString ResourceEdge::toString() const {
    return QStringLiteral("Edge(%1: %2 → %3)")
        .arg(kind == ResourceEdgeKind::exposes ? QStringLiteral("exposes") : QStringLiteral("requires"),
             from.toString(), to.toString());
}

QString ResourceInventorySummary::toString() const {
    return QStringLiteral(
               "ResourceInventorySummary(%1 namespaces, %2 agents, %3 skills, %4 plugins, %5 scenarios, "
               "active: %6 / %7)")
        .arg(namespaceCount)
        .arg(agentCount)
        .arg(skillCount)
        .arg(pluginCount)
        .arg(scenarioCount)
        .arg(activeLanguage, activeKivoId.value_or(QStringLiteral("no kivo")));
}

ResourceRegistry::ResourceRegistry(UnifiedPathService& paths) : paths_(paths) {}

ResourceRegistry::~ResourceRegistry() {
    *alive_ = false;
}

const NamespacedResources* ResourceRegistry::bucket(const QString& key) const {
    const auto* found = namespaces_.find(key);
    return found ? found->get() : nullptr;
}

QStringList ResourceRegistry::queryKeys(const ActiveResourceQuery& query) const {
    QStringList keys{QStringLiteral("system:") + query.language.value_or(activeLanguage_),
                     QStringLiteral("account")};
    if (query.kivoId) {
        keys.append(QStringLiteral("kivo:") + *query.kivoId);
    } else if (query.includeActiveKivo && activeKivoId_) {
        keys.append(QStringLiteral("kivo:") + *activeKivoId_);
    }
    return keys;
}

QList<SkillInfo> ResourceRegistry::activeSkills(const ActiveResourceQuery& query) const {
    QList<SkillInfo> skills;
    for (const QString& key : queryKeys(query)) {
        if (const NamespacedResources* found = bucket(key)) {
            skills += found->skills();
        }
    }
    return skills;
}

QList<AgenticAgent> ResourceRegistry::activeAgents(const ActiveResourceQuery& query) const {
    QList<AgenticAgent> agents;
    for (const QString& key : queryKeys(query)) {
        if (const NamespacedResources* found = bucket(key)) {
            agents += found->agents;
        }
    }
    agents += runtimeAgents_.values();
    return agents;
}

QList<AgenticScenario> ResourceRegistry::activeScenarios(bool includeActiveKivo) const {
    ActiveResourceQuery query;
    query.includeActiveKivo = includeActiveKivo;
    QList<AgenticScenario> scenarios;
    for (const QString& key : queryKeys(query)) {
        if (const NamespacedResources* found = bucket(key)) {
            scenarios += found->scenarios;
        }
    }
    return scenarios;
}

QList<AgenticPlugin> ResourceRegistry::activePlugins(const std::optional<QString>& language) const {
    QList<AgenticPlugin> plugins;
    for (const QString& key :
         {QStringLiteral("system:") + language.value_or(activeLanguage_), QStringLiteral("account")}) {
        if (const NamespacedResources* found = bucket(key)) {
            plugins += found->plugins;
        }
    }
    return plugins;
}

QList<SkillInfo> ResourceRegistry::kivoInstalledSkills(const QString& kivoId) const {
    const NamespacedResources* found = bucket(QStringLiteral("kivo:") + kivoId);
    return found ? found->skills() : QList<SkillInfo>();
}

QList<ResourceRegistry::ResourcePtr> ResourceRegistry::byType(models::ResourceType type) const {
    QList<ResourcePtr> out;
    for (const auto& [key, resource] : nodes_) {
        if (resource->type() == type) {
            out.append(resource);
        }
    }
    return out;
}

QList<ResourceRegistry::ResourcePtr> ResourceRegistry::providingCapability(const QString& capability) const {
    QList<ResourcePtr> out;
    for (const auto& [key, resource] : nodes_) {
        if (resource->manifest().provides.contains(capability)) {
            out.append(resource);
        }
    }
    return out;
}

QList<ResourceRegistry::ResourcePtr> ResourceRegistry::exposedBy(const models::ResourceUrn& urn) const {
    QList<ResourcePtr> out;
    const auto it = edges_.constFind(urn.toString());
    if (it == edges_.constEnd()) {
        return out;
    }
    for (const ResourceEdge& edge : it->edges) {
        if (edge.kind != ResourceEdgeKind::exposes) {
            continue;
        }
        if (const ResourcePtr* target = nodes_.find(edge.to.toString())) {
            out.append(*target);
        }
    }
    return out;
}

QList<ResourceEdge> ResourceRegistry::outgoingEdges(const QString& urnText) const {
    const auto it = edges_.constFind(urnText);
    return it == edges_.constEnd() ? QList<ResourceEdge>() : it->edges;
}

qsizetype ResourceRegistry::edgeCount() const {
    qsizetype count = 0;
    for (const EdgeSet& set : edges_) {
        count += set.edges.size();
    }
    return count;
}

ResourceInventorySummary ResourceRegistry::summary() const {
    ResourceInventorySummary summary;
    summary.namespaceCount = namespaces_.size();
    for (const auto& [key, resources] : namespaces_) {
        const NamespaceStats stats{resources->agents.size(), resources->taggedSkills.size(),
                                   resources->plugins.size(), resources->scenarios.size()};
        summary.agentCount += stats.agents;
        summary.skillCount += stats.skills;
        summary.pluginCount += stats.plugins;
        summary.scenarioCount += stats.scenarios;
        summary.perNamespace.insert(key, stats);
    }
    summary.agentCount += runtimeAgents_.size();
    summary.activeLanguage = activeLanguage_;
    summary.activeKivoId = activeKivoId_;
    return summary;
}

void ResourceRegistry::storeNode(const ResourcePtr& resource) {
    const QString key = resource->urn().toString();
    nodes_.insert(key, resource);
    edges_.remove(key);
}

void ResourceRegistry::buildEdges(const models::Resource& resource) {
    const QString key = resource.urn().toString();
    const auto add = [this, &key](ResourceEdge edge) {
        EdgeSet& set = edges_[key];
        const QString identity = edge.identity();
        if (!set.identities.contains(identity)) {
            set.identities.insert(identity);
            set.edges.append(std::move(edge));
        }
    };
    for (const models::ResourceUrn& exposed : resource.manifest().exposes) {
        add(ResourceEdge{resource.urn(), exposed, ResourceEdgeKind::exposes});
    }
    for (const QString& capability : resource.manifest().requires_) {
        for (const ResourcePtr& provider : providingCapability(capability)) {
            add(ResourceEdge{resource.urn(), provider->urn(), ResourceEdgeKind::requires_});
        }
    }
}

void ResourceRegistry::registerBatch(const QList<ResourcePtr>& resources) {
    const QList<ResourcePtr> batch = resources;
    for (const ResourcePtr& resource : batch) {
        storeNode(resource);
    }
    for (const ResourcePtr& resource : batch) {
        buildEdges(*resource);
    }
}

void ResourceRegistry::dropNode(const QString& urnText) {
    nodes_.remove(urnText);
    edges_.remove(urnText);
    // Requirement edges name providers; one that is gone provides nothing. Exposure edges stay:
    // they come from the exposing manifest and apply again when the target returns.
    for (EdgeSet& set : edges_) {
        for (qsizetype i = set.edges.size() - 1; i >= 0; --i) {
            const ResourceEdge& edge = set.edges[i];
            if (edge.kind == ResourceEdgeKind::requires_ && edge.to.toString() == urnText) {
                set.identities.remove(edge.identity());
                set.edges.removeAt(i);
            }
        }
    }
}

void ResourceRegistry::registerResource(ResourcePtr resource) {
    storeNode(resource);
    buildEdges(*resource);
    notify();
}

void ResourceRegistry::registerAll(const QList<ResourcePtr>& resources) {
    registerBatch(resources);
    notify();
}

void ResourceRegistry::registerRuntimeAgent(const AgenticAgent& agent) {
    if (runtimeAgents_.contains(agent.id)) {
        qCDebug(lcTessary).noquote() << "Runtime agent already registered: " + agent.id;
        return;
    }
    runtimeAgents_.insert(agent.id, agent);
    qCInfo(lcTessary).noquote() << "ResourceRegistry: registered runtime agent " + agent.name + " (" +
                                       agent.id + ")";
    notify();
}

void ResourceRegistry::activateLanguage(const QString& language) {
    if (language == activeLanguage_) {
        return;
    }
    activeLanguage_ = language;
    qCDebug(lcTessary).noquote() << "ResourceRegistry: activated language=" + language;
    notify();
}

void ResourceRegistry::activateKivo(const QString& kivoId) {
    if (activeKivoId_ == kivoId) {
        return;
    }
    activeKivoId_ = kivoId;
    if (const NamespacedResources* found = bucket(QStringLiteral("kivo:") + kivoId)) {
        qCInfo(lcTessary).noquote()
            << QStringLiteral("ResourceRegistry: activateKivo(%1) ✅ plugins=%2, agents=%3, skills=%4")
                   .arg(kivoId)
                   .arg(found->plugins.size())
                   .arg(found->agents.size())
                   .arg(found->taggedSkills.size());
    } else {
        QStringList kivoKeys;
        for (const QString& key : namespaces_.keys()) {
            if (key.startsWith(QLatin1String("kivo:"))) {
                kivoKeys.append(key);
            }
        }
        qCWarning(lcTessary).noquote() << "ResourceRegistry: activateKivo(" + kivoId +
                                              ") — bucket not found! available kivo keys: [" +
                                              kivoKeys.join(QStringLiteral(", ")) + u']';
    }
    notify();
}

void ResourceRegistry::reset() {
    namespaces_.clear();
    runtimeAgents_.clear();
    activeLanguage_ = QStringLiteral("zh");
    activeKivoId_.reset();
    isPreloaded_ = false;
    accountId_.clear();
    nodes_.clear();
    edges_.clear();
    nodesByNamespace_.clear();
    ++epoch_;
    qCInfo(lcTessary) << "ResourceRegistry: reset";
    notify();
}

int ResourceRegistry::addListener(std::function<void()> listener) {
    const int id = nextListenerId_++;
    listeners_.insert(id, std::move(listener));
    return id;
}

void ResourceRegistry::removeListener(int id) {
    listeners_.remove(id);
}

void ResourceRegistry::notify() {
    // A listener may add or remove listeners; those called are the ones present now.
    const QList<int> ids = listeners_.keys();
    for (const int id : ids) {
        if (const auto* listener = listeners_.find(id)) {
            const std::function<void()> call = *listener;
            call();
        }
    }
}

}  // namespace qd::tessary
