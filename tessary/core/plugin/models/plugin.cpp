#include "tessary/core/plugin/models/plugin.h"

#include "framework/core/yaml_text.h"
#include "tessary/core/scenario/models/json_coercion.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace qd::tessary {

using framework::Json;

namespace {

[[noreturn]] void failType(const char* key, const char* expected) {
    throw PluginLoadException(
        QStringLiteral("\"%1\" must be %2").arg(QLatin1String(key), QLatin1String(expected)), QString());
}

// Absent or null gives none; a value that is not a text fails.
std::optional<QString> optionalText(const Json& map, const char* key) {
    const Json* value = jsonMember(map, key);
    if (!value || value->is_null()) {
        return std::nullopt;
    }
    if (!value->is_string()) {
        failType(key, "a text");
    }
    return toQString(value->get_ref<const std::string&>());
}

QStringList textList(const Json& value, const char* key) {
    if (!value.is_array()) {
        failType(key, "a list of texts");
    }
    QStringList items;
    for (const Json& item : value) {
        if (!item.is_string()) {
            failType(key, "a list of texts");
        }
        items.append(toQString(item.get_ref<const std::string&>()));
    }
    return items;
}

Json textListJson(const QStringList& items) {
    return toJsonTextList(items);
}

const QRegularExpression& frontMatterPattern() {
    static const QRegularExpression pattern(QStringLiteral("\\A---\\n(.*?)\\n---"),
                                            QRegularExpression::DotMatchesEverythingOption);
    return pattern;
}

struct ComponentFile {
    Json keys = Json::object();
    QString body;
};

ComponentFile readComponent(const QString& text) {
    ComponentFile file;
    const QRegularExpressionMatch match = frontMatterPattern().match(text);
    if (!match.hasMatch()) {
        file.body = text.trimmed();
        return file;
    }
    Json parsed = framework::parseYaml(match.captured(1), framework::YamlNumbers::keepSourceText);
    if (parsed.is_object()) {
        file.keys = std::move(parsed);
    }
    file.body = (text.left(match.capturedStart(0)) + text.mid(match.capturedEnd(0))).trimmed();
    return file;
}

QString stemOf(const QString& path) {
    return QFileInfo(path).completeBaseName();
}

std::optional<QString> looseText(const Json& keys, const char* key) {
    return jsonAsString(jsonValueAt(keys, key));
}

QStringList splitAtCommas(const QString& text) {
    QStringList out;
    for (const QString& part : text.split(u',')) {
        const QString item = part.trimmed();
        if (!item.isEmpty()) {
            out.append(item);
        }
    }
    return out;
}

QStringList trimmedItems(const Json& list) {
    QStringList out;
    for (const Json& item : list) {
        const QString text = jsonAsString(item).value_or(QString()).trimmed();
        if (!text.isEmpty()) {
            out.append(text);
        }
    }
    return out;
}

}  // namespace

QString PluginException::toString() const {
    return QStringLiteral("PluginException: %1 (at %2)").arg(message(), path_);
}

PluginAuthor PluginAuthor::fromJson(const Json& map) {
    if (!map.is_object()) {
        failType("author", "an object");
    }
    PluginAuthor author;
    const std::optional<QString> name = optionalText(map, "name");
    if (!name) {
        throw PluginLoadException(QStringLiteral("The plug-in author has no name"), QString());
    }
    author.name = *name;
    author.email = optionalText(map, "email");
    author.url = optionalText(map, "url");
    return author;
}

Json PluginAuthor::toJson() const {
    Json json = Json::object();
    json["name"] = name.toStdString();
    writeTextIfPresent(json, "email", email);
    writeTextIfPresent(json, "url", url);
    return json;
}

AgentToolConfig AgentToolConfig::fromJson(const Json& map) {
    AgentToolConfig config;
    std::optional<QString> name;
    for (const char* key : {"name", "agentId", "agentName"}) {
        if (const Json* value = jsonMember(map, key); value && !value->is_null()) {
            name = optionalText(map, key);
            break;
        }
    }
    if (!name || name->trimmed().isEmpty()) {
        throw PluginLoadException(QStringLiteral("Agent tool config is missing a name/agentId"), QString());
    }
    config.name = *name;
    if (const Json* tools = jsonMember(map, "tools"); tools && !tools->is_null()) {
        config.tools = textList(*tools, "tools");
    }
    config.description = optionalText(map, "description");
    config.model = optionalText(map, "model");
    config.mode = optionalText(map, "mode");
    return config;
}

Json AgentToolConfig::toJson() const {
    Json json = Json::object();
    json["name"] = name.toStdString();
    json["tools"] = textListJson(tools);
    writeTextIfPresent(json, "description", description);
    writeTextIfPresent(json, "model", model);
    writeTextIfPresent(json, "mode", mode);
    return json;
}

QString AgentToolConfig::toString() const {
    return QStringLiteral("AgentToolConfig(name: %1, tools: %2)").arg(name).arg(tools.size());
}

PluginMetadata PluginMetadata::fromJson(const Json& map) {
    if (!map.is_object()) {
        throw PluginLoadException(QStringLiteral("plugin.json must hold an object"), QString());
    }
    PluginMetadata metadata;
    std::optional<QString> name = optionalText(map, "name");
    if (!name) {
        name = optionalText(map, "pluginId");
    }
    if (!name) {
        throw PluginLoadException(QStringLiteral("plugin.json names no plug-in (\"name\" or \"pluginId\")"),
                                  QString());
    }
    metadata.name = *name;
    const std::optional<QString> version = optionalText(map, "version");
    if (!version) {
        throw PluginLoadException(QStringLiteral("plugin.json has no \"version\""), QString());
    }
    metadata.version = *version;
    metadata.description = optionalText(map, "description").value_or(QString());
    if (const Json* author = jsonMember(map, "author"); author && !author->is_null()) {
        metadata.author = PluginAuthor::fromJson(*author);
    }
    if (const Json* agents = jsonMember(map, "agents"); agents && !agents->is_null()) {
        if (!agents->is_array()) {
            failType("agents", "a list");
        }
        if (!agents->empty() && agents->front().is_string()) {
            metadata.agents = textList(*agents, "agents");
        } else if (!agents->empty() && agents->front().is_object()) {
            QList<AgentToolConfig> configs;
            for (const Json& entry : *agents) {
                if (!entry.is_object()) {
                    failType("agents", "a list of objects");
                }
                configs.append(AgentToolConfig::fromJson(entry));
            }
            metadata.agentConfigs = std::move(configs);
        }
    }
    if (const Json* skills = jsonMember(map, "skills"); skills && !skills->is_null()) {
        metadata.skills = textList(*skills, "skills");
    }
    metadata.commands = optionalText(map, "commands");
    metadata.hooks = optionalText(map, "hooks");
    metadata.mcpServers = optionalText(map, "mcpServers");
    return metadata;
}

Json PluginMetadata::toJson() const {
    Json json = Json::object();
    json["name"] = name.toStdString();
    json["version"] = version.toStdString();
    json["description"] = description.toStdString();
    if (author) {
        json["author"] = author->toJson();
    }
    writeTextIfPresent(json, "commands", commands);
    if (agentConfigs) {
        Json list = Json::array();
        for (const AgentToolConfig& config : *agentConfigs) {
            list.push_back(config.toJson());
        }
        json["agents"] = std::move(list);
    } else if (agents) {
        json["agents"] = textListJson(*agents);
    }
    writeTextIfPresent(json, "hooks", hooks);
    writeTextIfPresent(json, "mcpServers", mcpServers);
    if (skills) {
        json["skills"] = textListJson(*skills);
    }
    return json;
}

QString pluginComponentType(const PluginComponent& component) {
    static const char* const kNames[] = {"command", "agent", "hook", "skill"};
    return QLatin1String(kNames[component.index()]);
}

QString pluginComponentName(const PluginComponent& component) {
    return std::visit([](const auto& c) { return c.name; }, component);
}

QString hookEventTypeText(HookEventType type) {
    static const char* const kNames[] = {"preToolUse",       "postToolUse",  "stop",
                                         "subagentStop",     "sessionStart", "sessionEnd",
                                         "userPromptSubmit", "preCompact",   "notification"};
    return QStringLiteral("HookEventType.") + QLatin1String(kNames[int(type)]);
}

HookEventType hookEventTypeFromText(const std::optional<QString>& event) {
    if (!event) {
        return HookEventType::stop;
    }
    static const std::pair<const char*, HookEventType> kTable[] = {
        {"pretooluse", HookEventType::preToolUse},
        {"posttooluse", HookEventType::postToolUse},
        {"stop", HookEventType::stop},
        {"subagentstop", HookEventType::subagentStop},
        {"sessionstart", HookEventType::sessionStart},
        {"sessionend", HookEventType::sessionEnd},
        {"userpromptsubmit", HookEventType::userPromptSubmit},
        {"precompact", HookEventType::preCompact},
        {"notification", HookEventType::notification},
    };
    const QString lower = event->toLower();
    for (const auto& [word, type] : kTable) {
        if (lower == QLatin1String(word)) {
            return type;
        }
    }
    return HookEventType::stop;
}

namespace plugin_markdown {

SkillComponent skillFromMarkdown(const QString& path, const QString& text) {
    const ComponentFile file = readComponent(text);
    const Json* name = jsonMember(file.keys, "name");
    if (!name) {
        throw PluginLoadException(QStringLiteral("SkillComponent requires name in frontmatter"), path);
    }
    if (!name->is_string()) {
        throw PluginLoadException(QStringLiteral("The skill's name must be a text"), path);
    }
    SkillComponent skill;
    skill.name = toQString(name->get_ref<const std::string&>());
    skill.description = looseText(file.keys, "description").value_or(QString());
    skill.version = looseText(file.keys, "version");
    skill.content = file.body;
    skill.path = path;
    const Json& tools = jsonValueAt(file.keys, "tools");
    if (tools.is_array()) {
        skill.tools = trimmedItems(tools);
    } else if (tools.is_string()) {
        skill.tools = splitAtCommas(toQString(tools.get_ref<const std::string&>()));
    }
    return skill;
}

AgentComponent agentFromMarkdown(const QString& path, const QString& text) {
    const ComponentFile file = readComponent(text);
    const Json& keys = file.keys;
    AgentComponent agent;
    agent.name = looseText(keys, "name").value_or(stemOf(path));
    agent.description = looseText(keys, "description").value_or(QString());
    const Json& tools = jsonValueAt(keys, "tools");
    if (tools.is_array()) {
        agent.tools = textList(tools, "tools");
    } else if (tools.is_string()) {
        agent.tools = splitAtCommas(toQString(tools.get_ref<const std::string&>()));
    }
    agent.model = looseText(keys, "model").value_or(QStringLiteral("sonnet"));
    agent.color = looseText(keys, "color");
    agent.mode = looseText(keys, "mode").value_or(QStringLiteral("all"));
    agent.prompt = file.body;
    const Json& keywords = jsonValueAt(keys, "keywords");
    if (keywords.is_array()) {
        agent.keywords = trimmedItems(keywords);
    } else if (keywords.is_object()) {
        for (const auto& [language, list] : keywords.items()) {
            if (list.is_array()) {
                agent.keywords += trimmedItems(list);
            }
        }
    }
    const Json& profiles = jsonValueAt(keys, "capabilityProfiles");
    if (profiles.is_object()) {
        for (const auto& [rawName, list] : profiles.items()) {
            const QString name = toQString(rawName).trimmed();
            if (name.isEmpty() || !list.is_array()) {
                continue;
            }
            QStringList members;
            bool valid = true;
            for (const Json& item : list) {
                const QString tool = jsonAsString(item).value_or(QString()).trimmed();
                if (tool.isEmpty() || !agent.tools.contains(tool)) {
                    valid = false;
                    break;
                }
                members.append(tool);
            }
            if (valid) {
                agent.capabilityProfiles.insert(name, members);
            }
        }
    }
    const Json& output = jsonValueAt(keys, "output");
    if (output.is_object()) {
        agent.output = AgenticScenarioOutputContract::fromJson(output);
    }
    agent.path = path;
    return agent;
}

CommandComponent commandFromMarkdown(const QString& path, const QString& text) {
    const ComponentFile file = readComponent(text);
    return {looseText(file.keys, "name").value_or(stemOf(path)),
            looseText(file.keys, "description").value_or(QString())};
}

QString agentComponentText(const AgentComponent& agent) {
    return QStringLiteral("AgentComponent(name: %1, model: %2, mode: %3, tools: %4, keywords: %5)")
        .arg(agent.name, agent.model, agent.mode)
        .arg(agent.tools.size())
        .arg(agent.keywords.size());
}

QString skillComponentText(const SkillComponent& skill) {
    return QStringLiteral("SkillComponent(name: %1, version: %2, tools: %3)")
        .arg(skill.name, skill.version.value_or(QStringLiteral("null")))
        .arg(skill.tools.size());
}

}  // namespace plugin_markdown

QString AgenticPlugin::toString() const {
    return QStringLiteral("AgenticPlugin(id: %1, name: %2, version: %3, components: %4)")
        .arg(id, name, version)
        .arg(components.size());
}

}  // namespace qd::tessary
