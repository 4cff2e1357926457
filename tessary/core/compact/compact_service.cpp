#include "tessary/core/compact/compact_service.h"

#include "framework/core/clock.h"
#include "framework/core/completion.h"
#include "framework/core/errors.h"
#include "framework/core/uncaught_error.h"
#include "tessary/core/logging.h"
#include "tessary/core/optimization/message_compressor.h"
#include "tessary/core/provider/provider_manager.h"
#include "tessary/stores/chat_store.h"
#include "tessary/stores/provider_store.h"

#include <QRegularExpression>
#include <QUuid>

#include <cmath>

namespace qd::tessary {

using framework::Json;

namespace {

int quarterUp(const QString& text) {
    static const QRegularExpression whitespace(QStringLiteral(R"re(\s+)re"));
    const QString collapsed = QString(text).replace(whitespace, QStringLiteral(" ")).trimmed();
    return int((collapsed.size() + 3) / 4);
}

// How the model-written summary ended: its text, a failure, or the time-out.
struct LlmOutcome {
    std::optional<QString> summary;
    std::optional<QString> error;
};

}  // namespace

CompactService::CompactService(std::shared_ptr<ProviderManager> providerManager,
                               std::shared_ptr<ProviderStore> providerStore, framework::Clock& clock)
    : providerManager_(std::move(providerManager)), providerStore_(std::move(providerStore)), clock_(clock) {}

int CompactService::countChatTokens(const QList<ChatMessage>& messages) {
    int total = 0;
    for (const ChatMessage& message : messages) {
        total += quarterUp(message.content) + quarterUp(message.role) + 10;
    }
    return total;
}

bool CompactService::checkNeedsCompaction(const QList<ChatMessage>& messages) const {
    if (messages.size() <= config_.keepRecentMessages) {
        return false;
    }
    const int tokens = countChatTokens(messages);
    const bool needed = tokens >= config_.triggerThreshold;
    qCDebug(lcTessary).noquote() << QStringLiteral("Compact check: %1 tokens (threshold: %2) → %3")
                                        .arg(tokens)
                                        .arg(config_.triggerThreshold)
                                        .arg(needed ? QStringLiteral("NEEDED") : QStringLiteral("ok"));
    return needed;
}

QString CompactService::roleLabel(const QString& role) {
    static const QHash<QString, QString> kLabels{
        {"user", "用户"}, {"assistant", "助手"}, {"system", "系统"}, {"tool", "工具"}};
    return kLabels.value(role, role);
}

QString CompactService::serializeMessages(const QList<ChatMessage>& messages) {
    QString text;
    for (const ChatMessage& message : messages) {
        const QString content = message.content.trimmed();
        if (!content.isEmpty()) {
            text += u'[' + roleLabel(message.role) + QStringLiteral("]: ") + content + QStringLiteral("\n---\n");
        }
    }
    return text;
}

QString CompactService::buildMinimalSummary(const QList<ChatMessage>& messages) {
    const auto count = [&](const char* role) {
        return std::count_if(messages.begin(), messages.end(), [&](const ChatMessage& m) { return m.role == role; });
    };
    return QStringLiteral("--- Conversation Summary (%1 messages: %2 user, %3 assistant) ---\nEarlier conversation "
                          "history has been compacted to save context space.")
        .arg(messages.size())
        .arg(count("user"))
        .arg(count("assistant"));
}

std::optional<QString> CompactService::resolveHaikuModel(const QString& providerId) const {
    for (const Model& model : providerStore_->getModelsForProvider(providerId)) {
        if (model.id.toLower().contains(QLatin1String("haiku")) || model.name.toLower().contains(QLatin1String("haiku"))) {
            return model.id;
        }
    }
    return std::nullopt;
}

QCoro::Task<QString> CompactService::compactWithLlm(QList<ChatMessage> messages) {
    const QString serialized = serializeMessages(messages);
    const std::optional<Model> current = providerStore_ ? providerStore_->currentModel().get() : std::nullopt;
    if (!current || !providerManager_) {
        throw framework::Error(QStringLiteral("No current model configured, cannot perform LLM compaction"));
    }
    const QString modelId = resolveHaikuModel(current->providerID).value_or(current->id);
    QList<Message> request{Message::system(QString::fromUtf8(kCompactionPrompt)),
                           Message::text(QStringLiteral("请压缩以下对话历史，保留关键信息和决策：\n\n") + serialized)};
    Json options = Json::object();
    options["max_tokens"] = 2048;
    options["temperature"] = 0.3;
    QString collected;
    ChunkStream stream = providerManager_->streamChatCompletions(std::move(request), modelId, options, current->providerID);
    for (auto it = co_await stream.begin(); it != stream.end(); co_await ++it) {
        const Json& chunk = *it;
        if (!chunk.is_object() || !chunk.contains("choices") || !chunk["choices"].is_array() || chunk["choices"].empty()) {
            continue;
        }
        const Json& choice = chunk["choices"][0];
        if (choice.is_object() && choice.contains("delta") && choice["delta"].is_object()) {
            const Json& content = choice["delta"].value("content", Json());
            if (content.is_string()) {
                collected += QString::fromStdString(content.get<std::string>());
            }
        }
    }
    collected = collected.trimmed();
    if (collected.isEmpty()) {
        throw framework::Error(QStringLiteral("LLM returned empty compaction summary"));
    }
    co_return collected;
}

QCoro::Task<std::optional<CompactResult>> CompactService::compact(QList<ChatMessage> messages) {
    const int keep = config_.keepRecentMessages;
    if (messages.size() <= keep) {
        qCWarning(lcTessary).noquote() << QStringLiteral("Compact skipped: only %1 messages (<= keepRecentMessages: %2)")
                                              .arg(messages.size())
                                              .arg(keep);
        co_return std::nullopt;
    }
    const int tokensBefore = countChatTokens(messages);
    const QList<ChatMessage> compressed = messages.first(messages.size() - keep);
    const QList<ChatMessage> kept = messages.last(keep);
    qCInfo(lcTessary).noquote() << QStringLiteral("Compact: compressing %1 messages, keeping %2 recent messages")
                                       .arg(compressed.size())
                                       .arg(kept.size());

    // The model gets the time-out; a late answer finds the outcome settled and is dropped.
    auto done = std::make_shared<framework::Completion>();
    auto outcome = std::make_shared<LlmOutcome>();
    framework::detachTask(
        [](CompactService* service, QList<ChatMessage> part, std::shared_ptr<framework::Completion> done,
           std::shared_ptr<LlmOutcome> outcome) -> QCoro::Task<> {
            try {
                QString summary = co_await service->compactWithLlm(std::move(part));
                if (!done->isDone()) {
                    outcome->summary = std::move(summary);
                }
            } catch (...) {
                if (!done->isDone()) {
                    outcome->error = framework::describeError(std::current_exception());
                }
            }
            done->complete(QStringLiteral("finished"));
        }(this, compressed, done, outcome),
        QStringLiteral("LLM compaction"));
    framework::TimerHandle timer = clock_.callAfter(config_.llmCompactionTimeoutSeconds * 1000, nullptr,
                                                    [done] { done->complete(QStringLiteral("timeout")); });
    const QVariant how = co_await framework::Completion::Awaiter(done);

    QString summary;
    bool usedLlm = false;
    QList<ChatMessage> carried;
    if (how.toString() == u"finished" && outcome->summary) {
        qCInfo(lcTessary) << "LLM compaction succeeded";
        summary = *outcome->summary;
        usedLlm = true;
    } else {
        if (how.toString() == u"timeout") {
            qCWarning(lcTessary).noquote() << QStringLiteral("LLM compaction timed out (%1s), falling back to static")
                                                  .arg(config_.llmCompactionTimeoutSeconds);
        } else {
            qCWarning(lcTessary).noquote() << "LLM compaction failed: " + outcome->error.value_or(QString()) +
                                                  ", falling back to static summary";
        }
        // The compressor keeps the latest user turn of the compressed part (and what follows it)
        // out of its summary; those messages stay in the conversation so nothing is dropped.
        QList<SessionMessage> session;
        session.reserve(compressed.size());
        for (const ChatMessage& message : compressed) {
            SessionMessage item;
            item.id = message.id;
            item.role = message.role;
            item.content = message.content;
            item.timestamp = message.timestamp;
            session.append(std::move(item));
        }
        const QList<SessionMessage> result = MessageCompressor::compressSessionMessages(session, clock_);
        if (!result.isEmpty() && result.first().role == u"system" && result.size() <= session.size() &&
            result.first().id != session.first().id) {
            summary = result.first().content;
            carried = compressed.last(result.size() - 1);
        } else {
            summary = buildMinimalSummary(compressed);
            carried = compressed;
        }
    }

    ChatMessage summaryMessage;
    summaryMessage.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    summaryMessage.role = QStringLiteral("system");
    summaryMessage.content = summary;
    summaryMessage.timestamp = clock_.now();
    Json metadata = Json::object();
    metadata[ChatStore::kCompactionSummaryKey] = true;
    summaryMessage.metadata = metadata;

    CompactResult result;
    result.compactedMessages.append(std::move(summaryMessage));
    result.compactedMessages.append(carried);
    result.compactedMessages.append(kept);
    result.tokensBefore = tokensBefore;
    result.tokensAfter = countChatTokens(result.compactedMessages);
    result.messagesBefore = int(messages.size());
    result.messagesAfter = int(result.compactedMessages.size());
    result.usedLlm = usedLlm;
    result.compactedAt = clock_.now();
    qCInfo(lcTessary).noquote() << "Compact complete: " + result.toFormattedString();
    co_return result;
}

}  // namespace qd::tessary
