#pragma once

#include "framework/core/json.h"
#include "tessary/stores/chat_message.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace qd::tessary {

// The compaction settings; only the defaults are ever used.
struct CompactConfig {
    bool autoCompact = true;
    int triggerThreshold = 40000;
    int keepRecentMessages = 10;
    bool useLlmCompaction = true;
    int llmCompactionTimeoutSeconds = 30;

    framework::Json toJson() const;
    QString toString() const;
};

// One compaction: the new conversation (summary first) and what it saved.
struct CompactResult {
    QList<ChatMessage> compactedMessages;
    int tokensBefore = 0;
    int tokensAfter = 0;
    int messagesBefore = 0;
    int messagesAfter = 0;
    bool usedLlm = false;
    QDateTime compactedAt;

    double compressionPercent() const;
    QString toFormattedString() const;
    QString toString() const;
};

}  // namespace qd::tessary
