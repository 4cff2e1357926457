#pragma once

#include "framework/core/errors.h"
#include "framework/core/json.h"
#include "tessary/core/agent/models/agent.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qd::tessary {

// An agent file or folder that could not be read.
class AgentLoadError : public framework::Error {
public:
    using Error::Error;
};

// Reads agent definitions: ".json" files holding one object, and ".md" files whose YAML front
// matter holds the same keys and whose body is the system prompt. Files come from packages and
// plug-ins: folders are listed without following links and files over 1 MiB are refused.
class AgentLoader {
public:
    static constexpr qint64 kMaxAgentFileBytes = 1024 * 1024;

    // Every agent under the folder (recursively): the JSON agents, then the Markdown agents, each in
    // listing order. A file that cannot be read or parsed is skipped with a warning; a missing folder
    // gives none; a folder that cannot be listed raises AgentLoadError. The work runs on the thread pool.
    static QCoro::Task<QList<AgenticAgent>> loadFromDirectory(QString directoryPath);
    // None when the file does not exist; AgentLoadError when it cannot be read or decoded.
    static QCoro::Task<std::optional<AgenticAgent>> loadFromJsonFile(QString path);
    static QCoro::Task<std::optional<AgenticAgent>> loadFromMarkdownFile(QString path);

    // The same, done on the calling thread.
    static QList<AgenticAgent> loadDirectoryNow(const QString& directoryPath);
    static std::optional<AgenticAgent> readJsonFile(const QString& path);
    static std::optional<AgenticAgent> readMarkdownFile(const QString& path);

    // The record a definition map describes; none (with a warning naming `source`) when a value has
    // the wrong type, so one bad file does not stop a folder.
    static std::optional<AgenticAgent> parseAgentJson(const framework::Json& map, const QString& source);
    // An agent built from a map, raising AgentLoadError (or the permission or contract reader's
    // error) for a wrongly typed value.
    static AgenticAgent agentFromMap(const framework::Json& map);
};

}  // namespace qd::tessary
