#pragma once

#include "framework/core/ordered_map.h"
#include "models/resource/resource.h"
#include "tessary/core/registry/namespaced_resources.h"
#include "tessary/core/registry/resource_edge.h"
#include "tessary/core/registry/resource_inventory_summary.h"
#include "tessary/core/registry/resource_namespace.h"
#include "tessary/core/scenario/scenario_resource_source.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace qd::tessary {

class UnifiedPathService;
struct NamespaceLoad;

// The catalogue of one account's agent resources: skills, agents, scenarios and plug-ins in
// namespaces (the system packages of each language, the account's own, each assistant
// workspace's), plus a graph of typed resources by URN text whose edges come from their
// manifests. Queries are synchronous and never fail; loading reads the agent data folders on the
// thread pool, one task per namespace, and files the results on the UI thread. Listeners run
// synchronously inside every notifying change. UI thread only.
class ResourceRegistry final : public ScenarioResourceSource {
public:
    using ResourcePtr = std::shared_ptr<const models::Resource>;
    using Inventory = framework::OrderedMap<QString, std::shared_ptr<const NamespacedResources>>;

    // `paths` must outlive the registry.
    explicit ResourceRegistry(UnifiedPathService& paths);
    ~ResourceRegistry() override;
    ResourceRegistry(const ResourceRegistry&) = delete;
    ResourceRegistry& operator=(const ResourceRegistry&) = delete;

    // System skills of the language, the account's, then the chosen assistant workspace's; no
    // de-duplication.
    QList<SkillInfo> activeSkills(const ActiveResourceQuery& query) const override;
    QList<SkillInfo> activeSkills() const { return activeSkills(ActiveResourceQuery{}); }
    // The same buckets' agents, then the runtime agents.
    QList<AgenticAgent> activeAgents(const ActiveResourceQuery& query) const override;
    QList<AgenticScenario> activeScenarios() const override { return activeScenarios(true); }
    QList<AgenticScenario> activeScenarios(bool includeActiveKivo) const;
    // System and account plug-ins; never a workspace's.
    QList<AgenticPlugin> activePlugins(const std::optional<QString>& language = std::nullopt) const;
    QList<SkillInfo> kivoInstalledSkills(const QString& kivoId) const;
    QList<ResourcePtr> byType(models::ResourceType type) const;
    QList<ResourcePtr> providingCapability(const QString& capability) const;
    QList<ResourcePtr> exposedBy(const models::ResourceUrn& urn) const;
    QList<ResourceEdge> outgoingEdges(const QString& urnText) const;
    // A copy of the namespace map taken now; later loads do not show in it.
    Inventory fullInventory() const { return namespaces_; }
    const framework::OrderedMap<QString, ResourcePtr>& resources() const { return nodes_; }
    ResourceInventorySummary summary() const;
    qsizetype nodeCount() const { return nodes_.size(); }
    qsizetype edgeCount() const;

    std::optional<QString> language() const override { return activeLanguage_; }
    std::optional<QString> activeKivoId() const override { return activeKivoId_; }
    const QString& activeLanguage() const { return activeLanguage_; }
    bool isPreloaded() const { return isPreloaded_; }
    const QString& accountId() const { return accountId_; }
    const QString& merchantCode() const { return merchant_; }

    // Adds or replaces one node and rebuilds its edges; notifies.
    void registerResource(ResourcePtr resource);
    // Stores every node first, then builds their edges (so requirements find providers later in the
    // batch); notifies once.
    void registerAll(const QList<ResourcePtr>& resources);
    // The first agent of an id wins; notifies only when added.
    void registerRuntimeAgent(const AgenticAgent& agent);
    void activateLanguage(const QString& language);
    void activateKivo(const QString& kivoId);
    // Back to the state after construction; the merchant code stays. Loads still running when it
    // is called are discarded when they finish.
    void reset();

    // Loads every namespace of the merchant and account at once: the system namespace of each
    // language folder (and the active language), the account's, each assistant workspace's.
    QCoro::Task<> preloadAll(QString merchant, QString accountId);
    QCoro::Task<> reloadNamespace(ResourceNamespace ns);
    QCoro::Task<> reloadKivoNamespace(QString accountId, QString kivoId);

    // Change listeners; the id removes one.
    int addListener(std::function<void()> listener);
    void removeListener(int id);

private:
    struct EdgeSet {
        QList<ResourceEdge> edges;
        QSet<QString> identities;
    };

    const NamespacedResources* bucket(const QString& key) const;
    QStringList queryKeys(const ActiveResourceQuery& query) const;
    void storeNode(const ResourcePtr& resource);
    void buildEdges(const models::Resource& resource);
    void registerBatch(const QList<ResourcePtr>& resources);
    void dropNode(const QString& urnText);
    // Files a finished namespace load: its bucket, its graph batch and the nodes its previous
    // load registered that are gone now.
    void apply(const QString& key, NamespaceLoad load);
    void notify();
    QStringList discoverLanguages(const QString& merchant);
    QStringList discoverKivos(const QString& accountId);
    QCoro::Task<> loadSystemNamespace(QString merchant, QString language);
    QCoro::Task<> loadAccountNamespace(QString accountId);
    QCoro::Task<> loadKivoNamespace(QString accountId, QString kivoId);
    void logSummary() const;

    UnifiedPathService& paths_;
    Inventory namespaces_;
    framework::OrderedMap<QString, ResourcePtr> nodes_;
    QHash<QString, EdgeSet> edges_;
    // The URN texts each namespace's last load registered.
    QHash<QString, QSet<QString>> nodesByNamespace_;
    framework::OrderedMap<QString, AgenticAgent> runtimeAgents_;
    QString activeLanguage_ = QStringLiteral("zh");
    std::optional<QString> activeKivoId_;
    bool isPreloaded_ = false;
    QString accountId_;
    QString merchant_;
    framework::OrderedMap<int, std::function<void()>> listeners_;
    int nextListenerId_ = 1;
    // Raised by reset: a load begun before it is not filed.
    quint64 epoch_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qd::tessary
