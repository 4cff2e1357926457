#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace qd::tessary {

// Where an agent may be used: primary and all agents run the main conversation, subagents are
// offered to the task tool, inline agents are reached only by explicit id.
enum class AgentMode { primary, subagent, inline_, all };

// An agent definition. Registries, merges and references key agents by `id`.
struct AgenticAgent {
    QString id;
    QString name;
    QString description;
    AgentMode mode = AgentMode::all;
    bool hidden = false;
    // RGB hex text, with or without a leading "#".
    std::optional<QString> color;
    QStringList tools;
    QStringList keywords;
};

}  // namespace qd::tessary
