#pragma once

#include "tessary/core/compact/compact_models.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace qd::framework {
class Clock;
}

namespace qd::tessary {

class ProviderManager;
class ProviderStore;

// Shortens a long agent conversation: everything but the newest messages becomes one summary
// message, written by the current provider's model (a "haiku" model of that provider when it has
// one) within a time-out, else built locally by the message compressor. UI thread only.
class CompactService {
public:
    static constexpr auto kCompactionPrompt =
        "You are a session compaction agent.\n\n## Your Task\nCompress the conversation history while preserving "
        "important information.\n\n## Guidelines\n1. Keep key decisions and conclusions\n2. Remove redundant "
        "messages\n3. Summarize lengthy exchanges\n4. Preserve code snippets and important technical details\n5. "
        "Maintain chronological order\n6. Remove casual conversation\n\n## Output Format\nProvide a compressed "
        "version of the conversation that:\n- Is significantly shorter than the original\n- Retains all essential "
        "information\n- Can be used as context for future conversations\n";

    // The time-out of the model-written summary runs on `clock`.
    CompactService(std::shared_ptr<ProviderManager> providerManager, std::shared_ptr<ProviderStore> providerStore,
                   framework::Clock& clock);

    const CompactConfig& config() const { return config_; }

    bool checkNeedsCompaction(const QList<ChatMessage>& messages) const;
    // None when there is too little to compact. Fails only when the local summary fails.
    QCoro::Task<std::optional<CompactResult>> compact(QList<ChatMessage> messages);

    // A quarter of the characters (white space runs as one, trimmed), rounded up, of content and
    // role, plus 10 per message.
    static int countChatTokens(const QList<ChatMessage>& messages);
    // "[<label>]: <content>\n---\n" per message with content.
    static QString serializeMessages(const QList<ChatMessage>& messages);
    static QString roleLabel(const QString& role);
    static QString buildMinimalSummary(const QList<ChatMessage>& messages);

private:
    QCoro::Task<QString> compactWithLlm(QList<ChatMessage> messages);
    std::optional<QString> resolveHaikuModel(const QString& providerId) const;

    std::shared_ptr<ProviderManager> providerManager_;
    std::shared_ptr<ProviderStore> providerStore_;
    framework::Clock& clock_;
    CompactConfig config_;
};

}  // namespace qd::tessary
