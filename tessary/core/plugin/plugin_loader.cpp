#include "tessary/core/plugin/plugin_loader.h"

#include "framework/core/json_parse.h"
#include "framework/core/worker.h"
#include "tessary/core/logging.h"
#include "tessary/core/scenario/models/json_coercion.h"
#include "tessary/core/tool/file_walker.h"
#include "tessary/core/tool/text_file.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace qd::tessary {

using framework::Json;

namespace {

QString readText(const QString& path) {
    QString error;
    const std::optional<QString> text = text_file::readUtf8(path, PluginLoader::kMaxFileBytes, &error);
    if (!text) {
        throw framework::IoError(error, path);
    }
    return *text;
}

Json readJsonObject(const QString& path) {
    framework::JsonParseFailure failure;
    Json value = framework::parseJson(readText(path).toStdString(), &failure);
    if (failure.kind != framework::JsonParseFailure::Kind::None) {
        throw framework::Error(failure.describe());
    }
    if (!value.is_object()) {
        throw framework::Error(QStringLiteral("not a JSON object"));
    }
    return value;
}

QString errorText(const std::exception& error) {
    return QString::fromUtf8(error.what());
}

// Every ".md" file below `directory` (exact case), links not followed; a listing failure raises.
template <class Build>
void scanMarkdown(const QString& directory, const char* kind, QList<PluginComponent>& out, Build build) {
    if (!QFileInfo(directory).isDir()) {
        qCWarning(lcTessary).noquote()
            << QStringLiteral("%1 directory not found: ").arg(QLatin1String(kind)) + directory;
        return;
    }
    FileWalker::walk(directory, FileWalker::Links::skip, [&](const QString& path) {
        if (!path.endsWith(QLatin1String(".md"))) {
            return true;
        }
        try {
            const QString text = readText(path);
            if (!text.startsWith(QLatin1String("---"))) {
                throw PluginLoadException(QStringLiteral("Missing frontmatter in ") + path, path);
            }
            out.append(build(path, text));
        } catch (const std::exception& error) {
            qCCritical(lcTessary).noquote()
                << QStringLiteral("Failed to load %1: ").arg(QString::fromLatin1(kind).toLower()) + path +
                       QStringLiteral(" (") + errorText(error) + u')';
        }
        return true;
    });
}

// Exact name, then ignoring case, then lower-cased without hyphens.
const AgentToolConfig* findToolConfig(const QList<AgentToolConfig>& configs, const QString& agentName) {
    for (const AgentToolConfig& config : configs) {
        if (config.name == agentName) {
            return &config;
        }
    }
    for (const AgentToolConfig& config : configs) {
        if (config.name.compare(agentName, Qt::CaseInsensitive) == 0) {
            return &config;
        }
    }
    const auto folded = [](const QString& text) { return text.toLower().remove(u'-'); };
    for (const AgentToolConfig& config : configs) {
        if (folded(config.name) == folded(agentName)) {
            return &config;
        }
    }
    return nullptr;
}

AgentComponent mergeToolConfig(AgentComponent agent, const AgentToolConfig& config) {
    QStringList tools = agent.tools;
    for (const QString& tool : config.tools) {
        if (!agent.tools.contains(tool)) {
            tools.append(tool);
        }
    }
    agent.tools = tools;
    agent.description = config.description.value_or(agent.description);
    agent.model = config.model.value_or(agent.model);
    agent.mode = config.mode.value_or(agent.mode);
    return agent;
}

}  // namespace

QStringList PluginLoader::discoverPluginsNow(const QString& pluginsDir) {
    QStringList found;
    if (!QFileInfo(pluginsDir).isDir()) {
        qCWarning(lcTessary).noquote() << "Plugins directory not found: " + pluginsDir;
        return found;
    }
    if (!QFileInfo(pluginsDir).isReadable()) {
        qCWarning(lcTessary).noquote()
            << "Cannot access plugins directory (permission denied): " + pluginsDir;
        return found;
    }
    QDirIterator it(pluginsDir, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    while (it.hasNext()) {
        const QString entry = it.next();
        if (validatePlugin(entry)) {
            found.append(entry);
            qCInfo(lcTessary).noquote() << "Discovered plugin: " + entry;
        }
    }
    return found;
}

QCoro::Task<QStringList> PluginLoader::discoverPlugins(QString pluginsDir) {
    return framework::runInWorker<QStringList>([pluginsDir] { return discoverPluginsNow(pluginsDir); });
}

bool PluginLoader::validatePlugin(const QString& pluginDir) {
    const QString path = QDir(pluginDir).filePath(QStringLiteral("plugin.json"));
    if (!QFileInfo::exists(path)) {
        return false;
    }
    try {
        const Json map = readJsonObject(path);
        return (map.contains("name") || map.contains("pluginId")) && map.contains("version") &&
               map.contains("description");
    } catch (const std::exception& error) {
        qCCritical(lcTessary).noquote()
            << "Failed to validate plugin: " + pluginDir + " (" + errorText(error) + u')';
        return false;
    }
}

QList<AgenticPlugin> PluginLoader::loadPluginsNow(const QString& pluginsDir) {
    QList<AgenticPlugin> plugins;
    for (const QString& dir : discoverPluginsNow(pluginsDir)) {
        try {
            plugins.append(loadPluginNow(dir));
        } catch (const PluginException& error) {
            qCWarning(lcTessary).noquote() << "Skipping plugin " + dir + ": " + error.toString();
        }
    }
    return plugins;
}

QCoro::Task<QList<AgenticPlugin>> PluginLoader::loadPlugins(QString pluginsDir) {
    return framework::runInWorker<QList<AgenticPlugin>>([pluginsDir] { return loadPluginsNow(pluginsDir); });
}

QCoro::Task<AgenticPlugin> PluginLoader::loadPlugin(QString pluginDir) {
    return framework::runInWorker<AgenticPlugin>([pluginDir] { return loadPluginNow(pluginDir); });
}

AgenticPlugin PluginLoader::loadPluginNow(const QString& pluginDir) {
    qCInfo(lcTessary).noquote() << "Loading plugin from: " + pluginDir;
    const QDir dir(pluginDir);
    const QString metadataPath = dir.filePath(QStringLiteral("plugin.json"));
    if (!QFileInfo::exists(metadataPath)) {
        throw PluginNotFoundException(QStringLiteral("Plugin metadata not found"),
                                      pluginDir + QStringLiteral("/plugin.json"));
    }
    try {
        AgenticPlugin plugin;
        plugin.metadata = PluginMetadata::fromJson(readJsonObject(metadataPath));
        const PluginMetadata& metadata = plugin.metadata;
        qCInfo(lcTessary).noquote() << "Plugin metadata: " + metadata.name + " v" + metadata.version;

        QList<PluginComponent> commands;
        scanMarkdown(dir.filePath(QStringLiteral("commands")), "Commands", commands,
                     [](const QString& path, const QString& text) -> PluginComponent {
                         return plugin_markdown::commandFromMarkdown(path, text);
                     });
        qCInfo(lcTessary).noquote() << QStringLiteral("Loaded %1 commands").arg(commands.size());

        QList<PluginComponent> agents;
        scanMarkdown(
            dir.filePath(QStringLiteral("agents")), "Agents", agents,
            [&metadata](const QString& path, const QString& text) -> PluginComponent {
                AgentComponent agent = plugin_markdown::agentFromMarkdown(path, text);
                if (metadata.agentConfigs) {
                    if (const AgentToolConfig* config = findToolConfig(*metadata.agentConfigs, agent.name)) {
                        qCInfo(lcTessary).noquote() << QStringLiteral("🔧 Merged tool config for %1: %2 tools")
                                                           .arg(agent.name)
                                                           .arg(config->tools.size());
                        agent = mergeToolConfig(std::move(agent), *config);
                    }
                }
                return agent;
            });
        qCInfo(lcTessary).noquote() << QStringLiteral("Loaded %1 agents").arg(agents.size());

        const QList<HookComponent> hooks = loadHooks(dir.filePath(QStringLiteral("hooks")), metadata.name);
        qCInfo(lcTessary).noquote() << QStringLiteral("Loaded %1 hooks").arg(hooks.size());

        QList<PluginComponent> skills;
        scanMarkdown(dir.filePath(QStringLiteral("skills")), "Skills", skills,
                     [](const QString& path, const QString& text) -> PluginComponent {
                         return plugin_markdown::skillFromMarkdown(path, text);
                     });
        qCInfo(lcTessary).noquote() << QStringLiteral("Loaded %1 skills").arg(skills.size());

        plugin.components = commands + agents;
        for (const HookComponent& hook : hooks) {
            plugin.components.append(hook);
        }
        plugin.components += skills;
        plugin.id = metadata.name;
        plugin.name = metadata.name;
        plugin.version = metadata.version;
        plugin.description = metadata.description;
        return plugin;
    } catch (const PluginException& error) {
        if (!error.path().isEmpty()) {
            throw;
        }
        throw PluginLoadException(error.message(), metadataPath);
    } catch (const std::exception& error) {
        throw PluginLoadException(QStringLiteral("Failed to load plugin: ") + errorText(error), pluginDir);
    }
}

QList<HookComponent> PluginLoader::loadHooks(const QString& hooksPath, const QString& pluginName) {
    QList<HookComponent> hooks;
    if (!QFileInfo(hooksPath).isFile()) {
        qCWarning(lcTessary).noquote() << "Hooks file not found: " + hooksPath;
        return hooks;
    }
    try {
        const Json file = readJsonObject(hooksPath);
        const Json& list = jsonValueAt(file, "hooks");
        if (list.is_null()) {
            return hooks;
        }
        if (!list.is_array()) {
            throw framework::Error(QStringLiteral("\"hooks\" must be a list"));
        }
        const auto textOrNone = [](const Json& entry, const char* key) -> std::optional<QString> {
            const Json* value = jsonMember(entry, key);
            if (!value || value->is_null()) {
                return std::nullopt;
            }
            if (!value->is_string()) {
                throw framework::Error(QStringLiteral("\"%1\" must be a text").arg(QLatin1String(key)));
            }
            return toQString(value->get_ref<const std::string&>());
        };
        for (const Json& entry : list) {
            if (!entry.is_object()) {
                throw framework::Error(QStringLiteral("a hook entry must be an object"));
            }
            const std::optional<QString> event = textOrNone(entry, "event");
            textOrNone(entry, "matcher");
            if (!textOrNone(entry, "command")) {
                textOrNone(entry, "function");
            }
            hooks.append(HookComponent{QStringLiteral("%1-%2").arg(pluginName).arg(hooks.size()),
                                       QStringLiteral("Hook for ") + pluginName,
                                       hookEventTypeFromText(event)});
        }
    } catch (const std::exception& error) {
        qCCritical(lcTessary).noquote()
            << "Failed to load hooks: " + hooksPath + " (" + errorText(error) + u')';
        return {};
    }
    return hooks;
}

}  // namespace qd::tessary
