#include "framework/core/worker.h"
#include "tessary/core/agent/agent_loader.h"
#include "tessary/core/logging.h"
#include "tessary/core/path/unified_path_service.h"
#include "tessary/core/plugin/plugin_loader.h"
#include "tessary/core/registry/resource_registry.h"
#include "tessary/core/scenario/scenario_loader.h"
#include "tessary/core/tool/file_walker.h"
#include "tessary/core/tool/text_file.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>

namespace qd::tessary {

using models::ResourceManifest;
using models::ResourceMetadata;
using models::ResourceOrigin;
using models::ResourceUrn;

// What one namespace load found, built on the thread pool.
struct NamespaceLoad {
    std::shared_ptr<const NamespacedResources> bucket = std::make_shared<NamespacedResources>();
    QList<ResourceRegistry::ResourcePtr> nodes;
};

namespace {

constexpr qint64 kMaxSkillFileBytes = 4 * 1024 * 1024;

QString joinPath(std::initializer_list<QString> segments) {
    QStringList parts;
    for (const QString& segment : segments) {
        if (!segment.isEmpty()) {
            parts.append(segment);
        }
    }
    return parts.join(u'/');
}

QString errorText(const std::exception& error) {
    return QString::fromUtf8(error.what());
}

template <class T, class Load>
QList<T> loadDirectory(const QString& directory, const char* what, Load load) {
    if (!QFileInfo(directory).isDir()) {
        return {};
    }
    try {
        return load(directory);
    } catch (const std::exception& error) {
        qCWarning(lcTessary).noquote() << QStringLiteral("Failed to load %1 from ").arg(QLatin1String(what)) +
                                              directory + ": " + errorText(error);
        return {};
    }
}

QList<AgenticPlugin> loadPlugins(const QString& directory) {
    return loadDirectory<AgenticPlugin>(directory, "plugins", &PluginLoader::loadPluginsNow);
}

QList<AgenticAgent> loadAgents(const QString& directory) {
    return loadDirectory<AgenticAgent>(directory, "agents", &AgentLoader::loadDirectoryNow);
}

QList<AgenticScenario> loadScenarios(const QString& directory) {
    return loadDirectory<AgenticScenario>(directory, "scenarios", &ScenarioLoader::loadDirectoryNow);
}

QList<AgenticAgent> agentsOfPlugins(const QList<AgenticPlugin>& plugins) {
    QList<AgenticAgent> agents;
    for (const AgenticPlugin& plugin : plugins) {
        for (const PluginComponent& component : plugin.components) {
            if (const auto* agent = std::get_if<AgentComponent>(&component)) {
                try {
                    agents.append(AgenticAgent::fromComponent(*agent));
                } catch (const std::exception& error) {
                    qCWarning(lcTessary).noquote()
                        << "Failed to create agent from plugin \"" + plugin.id + "\": " + errorText(error);
                }
            }
        }
    }
    return agents;
}

QList<TaggedSkillInfo> skillsOfPlugins(const QList<AgenticPlugin>& plugins) {
    QList<TaggedSkillInfo> skills;
    for (const AgenticPlugin& plugin : plugins) {
        for (const PluginComponent& component : plugin.components) {
            if (const auto* skill = std::get_if<SkillComponent>(&component)) {
                SkillInfo info;
                info.name = skill->name;
                info.description = skill->description;
                info.location = skill->path;
                info.content = skill->content;
                skills.append({std::move(info), SkillSourceType::system});
            }
        }
    }
    return skills;
}

// Every SKILL.md (exact name) below the folder, links not followed; invalid documents are passed
// over silently, unreadable ones with a warning.
QList<TaggedSkillInfo> scanSkillFiles(const QString& directory, SkillSourceType type) {
    QList<TaggedSkillInfo> skills;
    if (!QFileInfo(directory).isDir()) {
        return skills;
    }
    try {
        FileWalker::walk(directory, FileWalker::Links::skip, [&](const QString& path) {
            if (QFileInfo(path).fileName() != u"SKILL.md") {
                return true;
            }
            try {
                QString error;
                const std::optional<QString> text = text_file::readUtf8(path, kMaxSkillFileBytes, &error);
                if (!text) {
                    throw framework::IoError(error, path);
                }
                if (SkillInfo::isValidSkillFile(*text)) {
                    skills.append({SkillInfo::fromMarkdown(path, *text), type});
                }
            } catch (const std::exception& error) {
                qCWarning(lcTessary).noquote()
                    << "Skipping invalid skill file " + path + ": " + errorText(error);
            }
            return true;
        });
    } catch (const std::exception& error) {
        qCWarning(lcTessary).noquote() << "Failed to scan skills from " + directory + ": " + errorText(error);
    }
    return skills;
}

ResourceRegistry::ResourcePtr skillNode(const QString& sourceId, const SkillInfo& skill) {
    ResourceManifest manifest;
    manifest.requires_ = skill.requires_;
    ResourceMetadata metadata;
    if (!skill.description.isEmpty()) {
        metadata.description = skill.description;
    }
    return std::make_shared<models::SkillResource>(
        ResourceUrn::parse(QStringLiteral("urn:crv:skill:%1:%2@0.0.0").arg(sourceId, skill.name)),
        ResourceOrigin{}, std::move(manifest), std::move(metadata), true);
}

ResourceRegistry::ResourcePtr agentNode(const QString& sourceId, const AgenticAgent& agent) {
    return std::make_shared<models::AgentResource>(
        ResourceUrn::parse(QStringLiteral("urn:crv:agent:%1:%2@0.0.0").arg(sourceId, agent.id)),
        ResourceOrigin{}, ResourceManifest{}, ResourceMetadata{}, true);
}

ResourceRegistry::ResourcePtr scenarioNode(const QString& sourceId, const AgenticScenario& scenario) {
    ResourceManifest manifest;
    manifest.requires_ = scenario.requires_;
    for (const QString& exposed : scenario.exposes) {
        if (auto urn = ResourceUrn::tryParse(exposed)) {
            manifest.exposes.append(*urn);
        }
    }
    ResourceMetadata metadata;
    metadata.displayName = scenario.scenarioName;
    if (!scenario.description.isEmpty()) {
        metadata.description = scenario.description;
    }
    metadata.category = scenario.groupId;
    if (scenario.agentId) {
        metadata.tags.append(QStringLiteral("agent:") + *scenario.agentId);
    }
    if (scenario.output.eventName) {
        metadata.tags.append(QStringLiteral("event:") + *scenario.output.eventName);
    }
    metadata.tags += scenario.skillTags;
    framework::Json extra = framework::Json::object();
    extra["location"] = scenario.location.toStdString();
    extra["version"] = scenario.version.toStdString();
    if (scenario.model) {
        extra["model"] = scenario.model->toStdString();
    }
    if (scenario.temperature) {
        extra["temperature"] = *scenario.temperature;
    }
    if (scenario.maxTokens) {
        extra["maxTokens"] = *scenario.maxTokens;
    }
    metadata.extra = std::move(extra);
    return std::make_shared<models::ScenarioResource>(
        ResourceUrn::parse(
            QStringLiteral("urn:crv:scenario:%1:%2@%3").arg(sourceId, scenario.scenarioId, scenario.version)),
        ResourceOrigin{}, std::move(manifest), std::move(metadata), true);
}

QList<ResourceRegistry::ResourcePtr> buildNodes(const QString& sourceId, const NamespacedResources& bucket,
                                                const QList<AgenticAgent>& pluginAgents,
                                                const QList<AgenticAgent>& standaloneAgents) {
    QList<ResourceRegistry::ResourcePtr> nodes;
    for (const TaggedSkillInfo& tagged : bucket.taggedSkills) {
        nodes.append(skillNode(sourceId, tagged.skill));
    }
    for (const AgenticAgent& agent : pluginAgents) {
        nodes.append(agentNode(sourceId, agent));
    }
    for (const AgenticAgent& agent : standaloneAgents) {
        nodes.append(agentNode(sourceId, agent));
    }
    for (const AgenticScenario& scenario : bucket.scenarios) {
        nodes.append(scenarioNode(sourceId, scenario));
    }
    return nodes;
}

NamespaceLoad loadSystemNow(const QString& base, const QString& key) {
    NamespaceLoad load;
    try {
        auto bucket = std::make_shared<NamespacedResources>();
        bucket->plugins = loadPlugins(base + QStringLiteral("/plugins"));
        const QList<AgenticAgent> pluginAgents = agentsOfPlugins(bucket->plugins);
        const QList<AgenticAgent> agents = loadAgents(base + QStringLiteral("/agents"));
        bucket->taggedSkills = skillsOfPlugins(bucket->plugins);
        bucket->taggedSkills += scanSkillFiles(base + QStringLiteral("/skills"), SkillSourceType::system);
        bucket->scenarios = loadScenarios(base + QStringLiteral("/scenarios"));
        bucket->agents = pluginAgents + agents;
        try {
            load.nodes = buildNodes(QStringLiteral("local-sys"), *bucket, pluginAgents, agents);
        } catch (const std::exception& error) {
            qCWarning(lcTessary).noquote()
                << "Failed to register resources for " + key + ": " + errorText(error);
        }
        qCInfo(lcTessary).noquote()
            << QStringLiteral("Loaded %1: plugins=%2, agents=%3, scenarios=%4, skills=%5 (dir=%6)")
                   .arg(key)
                   .arg(bucket->plugins.size())
                   .arg(bucket->agents.size())
                   .arg(bucket->scenarios.size())
                   .arg(bucket->taggedSkills.size())
                   .arg(base);
        load.bucket = std::move(bucket);
    } catch (const std::exception& error) {
        qCCritical(lcTessary).noquote() << "Failed to load system namespace " + key + ": " + errorText(error);
        return NamespaceLoad{};
    }
    return load;
}

struct AccountDirs {
    QString plugins;
    QString agents;
    QString skills;
    QString scenarios;
};

NamespaceLoad loadAccountNow(const AccountDirs& dirs) {
    NamespaceLoad load;
    try {
        auto bucket = std::make_shared<NamespacedResources>();
        bucket->plugins = loadPlugins(dirs.plugins);
        const QList<AgenticAgent> agents = loadAgents(dirs.agents);
        bucket->taggedSkills = scanSkillFiles(dirs.skills, SkillSourceType::account);
        bucket->scenarios = loadScenarios(dirs.scenarios);
        const QList<AgenticAgent> pluginAgents = agentsOfPlugins(bucket->plugins);
        bucket->agents = pluginAgents + agents;
        load.nodes = buildNodes(QStringLiteral("local-acct"), *bucket, pluginAgents, agents);
        qCInfo(lcTessary).noquote() << QStringLiteral(
                                           "Loaded account: plugins=%1, agents=%2, scenarios=%3, skills=%4")
                                           .arg(bucket->plugins.size())
                                           .arg(bucket->agents.size())
                                           .arg(bucket->scenarios.size())
                                           .arg(bucket->taggedSkills.size());
        load.bucket = std::move(bucket);
    } catch (const std::exception& error) {
        qCCritical(lcTessary).noquote() << "Failed to load account namespace: " + errorText(error);
        return NamespaceLoad{};
    }
    return load;
}

NamespaceLoad loadKivoNow(const QString& base, const QString& kivoId) {
    NamespaceLoad load;
    try {
        auto bucket = std::make_shared<NamespacedResources>();
        bucket->plugins = loadPlugins(base + QStringLiteral("/plugins"));
        const QList<AgenticAgent> pluginAgents = agentsOfPlugins(bucket->plugins);
        const QList<AgenticAgent> agents = loadAgents(base + QStringLiteral("/agents"));
        bucket->scenarios = loadScenarios(base + QStringLiteral("/scenarios"));
        const QList<TaggedSkillInfo> committed =
            scanSkillFiles(base + QStringLiteral("/skills"), SkillSourceType::kivoCommitted);
        const QList<TaggedSkillInfo> drafts =
            scanSkillFiles(base + QStringLiteral("/workspace/skills"), SkillSourceType::kivoDraft);
        bucket->taggedSkills = committed + drafts;
        bucket->agents = pluginAgents + agents;
        load.nodes = buildNodes(QStringLiteral("local-kivo-") + kivoId, *bucket, pluginAgents, agents);
        qCInfo(lcTessary).noquote()
            << QStringLiteral(
                   "Loaded kivo:%1: plugins=%2, agents=%3, scenarios=%4, skills=%5 committed + %6 draft")
                   .arg(kivoId)
                   .arg(bucket->plugins.size())
                   .arg(bucket->agents.size())
                   .arg(bucket->scenarios.size())
                   .arg(committed.size())
                   .arg(drafts.size());
        load.bucket = std::move(bucket);
    } catch (const std::exception& error) {
        qCCritical(lcTessary).noquote()
            << "Failed to load kivo namespace " + kivoId + ": " + errorText(error);
        return NamespaceLoad{};
    }
    return load;
}

QCoro::Task<NamespaceLoad> systemInWorker(QString base, QString key) {
    return framework::runInWorker<NamespaceLoad>([base, key] { return loadSystemNow(base, key); });
}

QCoro::Task<NamespaceLoad> accountInWorker(AccountDirs dirs) {
    return framework::runInWorker<NamespaceLoad>([dirs] { return loadAccountNow(dirs); });
}

QCoro::Task<NamespaceLoad> kivoInWorker(QString base, QString kivoId) {
    return framework::runInWorker<NamespaceLoad>([base, kivoId] { return loadKivoNow(base, kivoId); });
}

// Names of the folders directly inside `directory`, in listing order.
QStringList subdirectoryNames(const QString& directory) {
    QStringList names;
    QDirIterator it(directory, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    while (it.hasNext()) {
        it.next();
        names.append(it.fileName());
    }
    return names;
}

}  // namespace

void ResourceRegistry::apply(const QString& key, NamespaceLoad load) {
    namespaces_.insert(key, load.bucket);
    QSet<QString> current;
    for (const ResourcePtr& node : load.nodes) {
        current.insert(node->urn().toString());
    }
    const QSet<QString> previous = nodesByNamespace_.value(key);
    nodesByNamespace_.insert(key, current);
    if (!load.nodes.isEmpty()) {
        registerBatch(load.nodes);
    }
    for (const QString& urn : previous) {
        if (current.contains(urn)) {
            continue;
        }
        bool heldElsewhere = false;
        for (auto it = nodesByNamespace_.cbegin(); it != nodesByNamespace_.cend() && !heldElsewhere; ++it) {
            heldElsewhere = it.key() != key && it.value().contains(urn);
        }
        if (!heldElsewhere) {
            dropNode(urn);
        }
    }
}

QStringList ResourceRegistry::discoverLanguages(const QString& merchant) {
    const QString merchantDir = joinPath({paths_.getSystemDir(), merchant});
    if (!QFileInfo(merchantDir).isDir()) {
        qCDebug(lcTessary).noquote() << "Merchant dir not found yet (fresh install): " + merchantDir +
                                            ", using active language=" + activeLanguage_ + " as fallback";
        return {activeLanguage_};
    }
    QStringList languages = subdirectoryNames(merchantDir);
    for (const QString& language : languages) {
        qCDebug(lcTessary).noquote() << "Discovered language dir: " + language + " at " + merchantDir + u'/' +
                                            language;
    }
    if (!languages.contains(activeLanguage_)) {
        languages.append(activeLanguage_);
        qCDebug(lcTessary).noquote() << "Active language " + activeLanguage_ +
                                            " not found on disk, added to discovery list";
    }
    qCInfo(lcTessary).noquote() << "Discovered languages for merchant=" + merchant + ": [" +
                                       languages.join(QStringLiteral(", ")) + u']';
    return languages;
}

QStringList ResourceRegistry::discoverKivos(const QString& accountId) {
    const QString kivosDir = joinPath({paths_.getAccountDir(accountId), QStringLiteral("kivos")});
    if (!QFileInfo(kivosDir).isDir()) {
        qCDebug(lcTessary).noquote() << "No kivos directory for account " + accountId;
        return {};
    }
    return subdirectoryNames(kivosDir);
}

QCoro::Task<> ResourceRegistry::loadSystemNamespace(QString merchant, QString language) {
    const auto alive = alive_;
    const quint64 epoch = epoch_;
    const QString key = ResourceNamespace::system(language).key();
    const QString base = joinPath({paths_.getSystemDir(), merchant, language});
    NamespaceLoad load = co_await systemInWorker(base, key);
    if (*alive && epoch == epoch_) {
        apply(key, std::move(load));
    }
}

QCoro::Task<> ResourceRegistry::loadAccountNamespace(QString accountId) {
    const auto alive = alive_;
    const quint64 epoch = epoch_;
    accountId_ = accountId;
    const AccountDirs dirs{paths_.getAccountPluginsDir(accountId), paths_.getAccountAgentsDir(accountId),
                           paths_.getAccountSkillsDir(accountId), paths_.getAccountScenariosDir(accountId)};
    NamespaceLoad load = co_await accountInWorker(dirs);
    if (*alive && epoch == epoch_) {
        apply(QStringLiteral("account"), std::move(load));
    }
}

QCoro::Task<> ResourceRegistry::loadKivoNamespace(QString accountId, QString kivoId) {
    const auto alive = alive_;
    const quint64 epoch = epoch_;
    accountId_ = accountId;
    const QString base = joinPath({paths_.getAccountDir(accountId), QStringLiteral("kivos"), kivoId});
    NamespaceLoad load = co_await kivoInWorker(base, kivoId);
    if (*alive && epoch == epoch_) {
        apply(ResourceNamespace::kivo(kivoId).key(), std::move(load));
    }
}

QCoro::Task<> ResourceRegistry::preloadAll(QString merchant, QString accountId) {
    const auto alive = alive_;
    const quint64 epoch = epoch_;
    merchant_ = merchant;
    accountId_ = accountId;
    QElapsedTimer stopwatch;
    stopwatch.start();
    qCInfo(lcTessary).noquote() << "ResourceRegistry: starting preload (merchant=" + merchant +
                                       ", accountId=" + accountId + ")";
    const QStringList languages = discoverLanguages(merchant);
    qCDebug(lcTessary).noquote() << "Discovered languages for " + merchant + ": [" +
                                        languages.join(QStringLiteral(", ")) + u']';
    std::vector<QCoro::Task<>> loads;
    for (const QString& language : languages) {
        loads.push_back(loadSystemNamespace(merchant, language));
    }
    loads.push_back(loadAccountNamespace(accountId));
    const QStringList kivos = discoverKivos(accountId);
    qCDebug(lcTessary).noquote() << "Discovered kivos for account " + accountId + ": [" +
                                        kivos.join(QStringLiteral(", ")) + u']';
    for (const QString& kivo : kivos) {
        loads.push_back(loadKivoNamespace(accountId, kivo));
    }
    for (QCoro::Task<>& load : loads) {
        co_await load;
    }
    if (!*alive || epoch != epoch_) {
        co_return;
    }
    isPreloaded_ = true;
    qCInfo(lcTessary).noquote()
        << QStringLiteral("ResourceRegistry: preloaded %1 namespaces in %2ms (graph: %3 nodes, %4 edges)")
               .arg(namespaces_.size())
               .arg(stopwatch.elapsed())
               .arg(nodeCount())
               .arg(edgeCount());
    logSummary();
    notify();
}

QCoro::Task<> ResourceRegistry::reloadNamespace(ResourceNamespace ns) {
    const auto alive = alive_;
    qCInfo(lcTessary).noquote() << "ResourceRegistry: reloading namespace " + ns.key();
    switch (ns.scope) {
        case ResourceScope::kivo:
            co_await loadKivoNamespace(accountId_, ns.kivoId.value_or(QString()));
            break;
        case ResourceScope::account:
            co_await loadAccountNamespace(accountId_);
            break;
        case ResourceScope::system:
            co_await loadSystemNamespace(merchant_, ns.language.value_or(QString()));
            break;
    }
    if (*alive) {
        notify();
    }
}

QCoro::Task<> ResourceRegistry::reloadKivoNamespace(QString accountId, QString kivoId) {
    const auto alive = alive_;
    qCInfo(lcTessary).noquote() << "ResourceRegistry: reloading kivo namespace kivo:" + kivoId;
    co_await loadKivoNamespace(accountId, kivoId);
    if (!*alive) {
        co_return;
    }
    if (const NamespacedResources* found = bucket(QStringLiteral("kivo:") + kivoId)) {
        qCInfo(lcTessary).noquote()
            << QStringLiteral(
                   "ResourceRegistry: reloaded kivo:%1 plugins=%2, agents=%3, scenarios=%4, skills=%5")
                   .arg(kivoId)
                   .arg(found->plugins.size())
                   .arg(found->agents.size())
                   .arg(found->scenarios.size())
                   .arg(found->taggedSkills.size());
    } else {
        qCWarning(lcTessary).noquote()
            << "ResourceRegistry: reloaded kivo:" + kivoId + " but bucket is still missing";
    }
    notify();
}

void ResourceRegistry::logSummary() const {
    const ResourceInventorySummary s = summary();
    qCInfo(lcTessary).noquote()
        << QStringLiteral("Registry summary: %1 namespaces, %2 agents, %3 skills, %4 plugins, %5 scenarios")
               .arg(s.namespaceCount)
               .arg(s.agentCount)
               .arg(s.skillCount)
               .arg(s.pluginCount)
               .arg(s.scenarioCount);
    for (const auto& [key, stats] : s.perNamespace) {
        qCDebug(lcTessary).noquote() << QStringLiteral("  %1: %2 agents, %3 skills, %4 plugins, %5 scenarios")
                                            .arg(key)
                                            .arg(stats.agents)
                                            .arg(stats.skills)
                                            .arg(stats.plugins)
                                            .arg(stats.scenarios);
    }
}

}  // namespace qd::tessary
