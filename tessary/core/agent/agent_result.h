#pragma once

#include "framework/core/json.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <chrono>
#include <optional>

namespace qd::tessary {

// The outcome of one agent run, as a sub-agent run hands it to its caller. Immutable once built.
struct AgentResult {
    AgentResult(QString agentId, QString agentName, std::chrono::microseconds executionTime,
                std::optional<QString> error, bool success, std::optional<QString> content = std::nullopt,
                std::optional<framework::Json> structuredOutput = std::nullopt);

    QString agentId;
    QString agentName;
    bool success = false;
    // None on a failed run.
    std::optional<QString> content;
    // Failure or validation message; none on success.
    std::optional<QString> error;
    std::chrono::microseconds executionTime{0};
    // Always empty in this system.
    QList<framework::Json> references;
    double confidence = 1.0;
    // An object when present.
    std::optional<framework::Json> structuredOutput;
    // Local time at construction.
    QDateTime timestamp;

    // Keys in declaration order ("output" for the content, "executionTimeMs" in whole milliseconds);
    // "structuredOutput" only when present, every other key always (absent values as null).
    framework::Json toJson() const;
    QString toString() const;
};

// The small payload an agent completion event carries.
struct AgentResultData {
    bool success = false;
    std::optional<QString> output;
    std::optional<framework::Json> data;
};

}  // namespace qd::tessary
