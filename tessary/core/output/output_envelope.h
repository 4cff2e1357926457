#pragma once

#include "framework/core/json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qd::tessary {

using framework::Json;

enum class OutputBlockType { markdown, text, tag, table, mermaid, field, citation, unknown };

QString outputBlockTypeName(OutputBlockType type);

// One display block of a structured answer. A block of a type this version does not know keeps its
// whole JSON object, so it is written back unchanged and shown raw.
struct OutputBlock {
    OutputBlockType type = OutputBlockType::unknown;
    // The "type" text as written, kept for unknown blocks only.
    std::optional<QString> rawType;
    std::optional<QString> content;
    std::optional<QString> label;
    std::optional<QString> severity;
    QStringList items;
    QStringList columns;
    QList<Json> rows;
    std::optional<QString> key;
    // Null when absent.
    Json value;
    bool editable = false;
    QStringList sourceRefs;
    std::optional<Json> rawJson;

    // Reads any object without failing; the parser checks the shape separately.
    static OutputBlock fromJson(const Json& object);
    Json toJson() const;
};

// What a model answers under a JSON contract: typed display blocks plus free structured data.
struct OutputEnvelope {
    QString schemaVersion = QStringLiteral("1.0");
    std::optional<QString> outputId;
    std::optional<QString> runId;
    std::optional<QString> stage;
    std::optional<QString> agentId;
    std::optional<QString> status;
    QList<OutputBlock> blocks;
    Json structuredData = Json::object();
    QStringList sourceRefs;
    QStringList warnings;
    std::optional<QString> rawText;

    Json toJson() const;
};

}  // namespace qd::tessary
