#pragma once

#include "framework/core/errors.h"
#include "framework/core/json.h"
#include "tessary/core/agent/models/agent_component.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace qd::tessary {

// A plug-in package that cannot be loaded; `path` names the file or folder at fault.
class PluginException : public framework::Error {
public:
    PluginException(const QString& message, const QString& path) : Error(message), path_(path) {}
    const QString& path() const noexcept { return path_; }
    // "PluginException: <message> (at <path>)".
    QString toString() const;

private:
    QString path_;
};

class PluginLoadException : public PluginException {
public:
    using PluginException::PluginException;
};

class PluginNotFoundException : public PluginException {
public:
    using PluginException::PluginException;
};

struct PluginAuthor {
    QString name;
    std::optional<QString> email;
    std::optional<QString> url;

    // Raises PluginLoadException for a missing name or a value that is not a text.
    static PluginAuthor fromJson(const framework::Json& map);
    framework::Json toJson() const;
};

// Tools and settings plugin.json gives an agent of the package; merged into the agent file of
// the same name.
struct AgentToolConfig {
    QString name;
    QStringList tools;
    std::optional<QString> description;
    std::optional<QString> model;
    std::optional<QString> mode;

    // The first of "name", "agentId", "agentName" names it; blank raises PluginLoadException.
    static AgentToolConfig fromJson(const framework::Json& map);
    framework::Json toJson() const;
    // "AgentToolConfig(name: a, tools: 2)".
    QString toString() const;
};

// The plugin.json of a package.
struct PluginMetadata {
    QString name;
    QString version;
    QString description;
    std::optional<PluginAuthor> author;
    std::optional<QString> commands;
    // "agents" as names, or as tool configurations; at most one of the two is set.
    std::optional<QStringList> agents;
    std::optional<QList<AgentToolConfig>> agentConfigs;
    std::optional<QString> hooks;
    std::optional<QString> mcpServers;
    std::optional<QStringList> skills;

    // Raises PluginLoadException for a missing name or version and for wrongly typed values.
    static PluginMetadata fromJson(const framework::Json& map);
    framework::Json toJson() const;
};

struct CommandComponent {
    QString name;
    QString description;
};

struct SkillComponent {
    QString name;
    QString description;
    std::optional<QString> version;
    // The Markdown body.
    QString content;
    QString path;
    QStringList tools;
};

enum class HookEventType {
    preToolUse,
    postToolUse,
    stop,
    subagentStop,
    sessionStart,
    sessionEnd,
    userPromptSubmit,
    preCompact,
    notification,
};

struct HookComponent {
    QString name;
    QString description;
    HookEventType eventType = HookEventType::stop;
};

// One component of a package; AgentComponent's `prompt` is the agent file's body.
using PluginComponent = std::variant<CommandComponent, AgentComponent, HookComponent, SkillComponent>;

// "command", "agent", "hook" or "skill".
QString pluginComponentType(const PluginComponent& component);
QString pluginComponentName(const PluginComponent& component);
// "HookEventType.preToolUse", ...
QString hookEventTypeText(HookEventType type);
// A missing event and unknown words give `stop`; compared lower-cased.
HookEventType hookEventTypeFromText(const std::optional<QString>& event);

// Component files: "---" front matter (line feeds only) parsed as YAML, then the Markdown body.
namespace plugin_markdown {
// Raises PluginLoadException ("SkillComponent requires name in frontmatter") and YAML errors.
SkillComponent skillFromMarkdown(const QString& path, const QString& text);
AgentComponent agentFromMarkdown(const QString& path, const QString& text);
CommandComponent commandFromMarkdown(const QString& path, const QString& text);
// "AgentComponent(name: a, model: sonnet, mode: all, tools: 1, keywords: 0)".
QString agentComponentText(const AgentComponent& agent);
QString skillComponentText(const SkillComponent& skill);
}  // namespace plugin_markdown

// A loaded plug-in package; id and name are the metadata's name. Components in the order
// commands, agents, hooks, skills.
struct AgenticPlugin {
    QString id;
    QString name;
    QString version;
    QString description;
    PluginMetadata metadata;
    QList<PluginComponent> components;

    // "AgenticPlugin(id: a, name: a, version: 1.0.0, components: 3)".
    QString toString() const;
};

}  // namespace qd::tessary
