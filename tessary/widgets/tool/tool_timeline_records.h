#pragma once

#include "framework/core/json.h"
#include "tessary/stores/chat_message.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace qd::tessary {

// The call records of a conversation by call id, so that every step of a timeline finds its
// record with one lookup. Keeps the first record of an id, as a search from the front would.
class ToolCallIndex {
public:
    ToolCallIndex() = default;
    explicit ToolCallIndex(QList<ToolCallRecord> history) { reset(std::move(history)); }

    void reset(QList<ToolCallRecord> history);
    const ToolCallRecord* find(const QString& callId) const;
    const QList<ToolCallRecord>& history() const { return history_; }

private:
    QList<ToolCallRecord> history_;
    QHash<QString, qsizetype> positions_;
};

// One step of a tool-call timeline: what the card shows of one tool-result message.
struct ToolStepRecord {
    QString toolName;
    QString displayName;
    QString argsDisplay;
    QString resultSummary;
    std::optional<framework::Json> input;
    QString rawOutput;
    bool isSuccess = true;
    QString messageId;
    // Only for the skill tool: its "name" argument, empty when missing.
    std::optional<QString> skillName;
};

// The step of `message` with its call record (null when it has none).
ToolStepRecord resolveToolStep(const ChatMessage& message, const ToolCallRecord* record);
// One step per message, in message order.
QList<ToolStepRecord> resolveToolSteps(const QList<ChatMessage>& messages, const ToolCallIndex& index);

// The one-line summary of a tool's output.
QString toolResultSummary(const QString& content, const QString& toolName, const std::optional<QString>& toolTitle);
// "JSON object (n keys: a, b, c)" and its kin, for a text that starts with "{" or "["; else none.
std::optional<QString> toolJsonSummary(const QString& trimmed);
// The first line that is not blank, trimmed; the whole text trimmed when there is none.
QString firstNonBlankLine(const QString& text);

}  // namespace qd::tessary
