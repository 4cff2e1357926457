#pragma once

#include "framework/core/observable.h"
#include "tessary/core/provider/models/message.h"
#include "tessary/core/tool/question_request.h"
#include "tessary/stores/chat_message.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace qd::framework {
class Clock;
class Completion;
}  // namespace qd::framework

namespace qd::tessary {

class AgentExecutionStore;
class AttachmentPreparer;
class SessionManager;
class SandboxDependencies;
struct Session;

// The observable conversation of one agent chat: its messages, the tool call history, the tool
// lists sent, and the question the agent waits on. The chat's message store creates it and shares
// it with the execution store, which appends and finalises messages while a turn runs. Every
// action changes each observable once. UI thread only.
class ChatStore : public QObject {
    Q_OBJECT

public:
    ChatStore(AgentExecutionStore* agentExecutionStore, const SandboxDependencies* dependencies,
              framework::Clock& clock, QObject* parent = nullptr);
    ~ChatStore() override;

    const framework::Observable<QList<ChatMessage>>& messages() const { return messages_; }
    const framework::Observable<QList<ToolCallRecord>>& toolCallHistory() const { return toolCallHistory_; }
    const framework::Observable<QList<SentToolsRecord>>& sentToolsHistory() const { return sentToolsHistory_; }
    const framework::Observable<QList<ToolExecutionRecord>>& toolExecutionHistory() const {
        return toolExecutionHistory_;
    }
    const framework::Observable<std::optional<QuestionRequest>>& pendingQuestion() const { return pendingQuestion_; }

    // A one-shot instruction the next history build sends as a user message, then clears.
    const std::optional<QString>& pendingRecoveryNote() const { return pendingRecoveryNote_; }
    void setPendingRecoveryNote(std::optional<QString> note) { pendingRecoveryNote_ = std::move(note); }

    // The agent store given at construction, whose effective system prompt heads every history;
    // none for a chat without agents.
    AgentExecutionStore* agentStore() const { return agentExecutionStore_; }
    framework::Clock& clock() const { return clock_; }

    // "<ms since epoch>_<counter>", the counter counted up first.
    QString generateId();
    // Counts the id counter up and returns it (the loop makes ids of the same form).
    int nextIdCounter() { return ++idCounter_; }
    std::optional<ChatMessage> findMessage(const QString& id) const;

    void addMessage(ChatMessage message);
    void removeMessageById(const QString& id);
    // Removes every message still streaming.
    void removeStreamingMessages();
    void updateAssistantMessage(const QString& id, QString content, std::optional<QString> reasoningContent = std::nullopt,
                                std::optional<bool> isThinking = std::nullopt);
    // The streaming fast path: appends the fragments to the message's content and reasoning in
    // place (no copy of the text so far) and sets its thinking flag. False when there is no such
    // message.
    bool appendToAssistantMessage(const QString& id, QStringView contentDelta, QStringView reasoningDelta,
                                  bool isThinking);
    // Tells the message's observers again, without a change: the periodic full rewrite of a
    // streamed answer whose text is already in place.
    void refreshMessage(const QString& id);
    void finalizeAssistantMessage(const QString& id, QString content, const QString& reasoningContent,
                                  std::optional<framework::Json> metadata = std::nullopt);
    void finalizeAssistantMessageWithToolCall(const QString& messageId, const QString& toolCallId,
                                              const QString& toolName, const QString& arguments,
                                              const QString& reasoningContent);
    void replaceHistory(QList<ChatMessage> messages);
    // Messages and the three histories; the pending question and the recovery note stay.
    void clearMessages();
    void clearToolExecutionHistory();
    void addToolCallRecord(ToolCallRecord record);
    void addSentToolsRecord(SentToolsRecord record);

    void syncToSession(Session& session) const;
    QCoro::Task<> saveToSessionWithOptions(std::shared_ptr<Session> session, SessionManager& sessionManager);
    void reloadFromSession(const Session& session);

    // The question tool's callback: publishes the question and waits for the user's next message.
    QCoro::Task<QString> askUserImpl(QuestionRequest request);
    // False when no question waits or it was answered already.
    bool completeQuestion(const QString& answer);

    // The conversation as the provider gets it.
    QCoro::Task<QList<Message>> buildMessageHistory();
    // Drops tool results whose call is unknown or malformed and assistant messages none of whose
    // calls is valid.
    void purgeMalformedToolCallHistory();
    // Raises framework::Error "Unknown role: <role>" for a role outside the four.
    static MessageRole convertRole(const QString& role);

    // The metadata flag of the summary message that compaction puts in front of the kept messages.
    static constexpr auto kCompactionSummaryKey = "compactionSummary";
    static bool isCompactionSummary(const ChatMessage& message);
    // The user-role context message the provider gets for a compaction summary.
    static QString compactionSummaryContext(const QString& summary);
    AttachmentPreparer& attachments() { return *attachments_; }

    // The five lists and the question, one per line.
    QString toString() const;

private:
    int indexOf(const QString& id) const;
    void replaceAt(int index, ChatMessage message);
    QString effectiveSystemPrompt() const;
    // The display text, then one item per attachment; the plain content when both are empty.
    QList<ContentPart> buildUserContentForHistory(const ChatMessage& message);

    AgentExecutionStore* agentExecutionStore_;
    const SandboxDependencies* dependencies_;
    framework::Clock& clock_;

    framework::Observable<QList<ChatMessage>> messages_;
    framework::Observable<QList<ToolCallRecord>> toolCallHistory_;
    framework::Observable<QList<SentToolsRecord>> sentToolsHistory_;
    framework::Observable<QList<ToolExecutionRecord>> toolExecutionHistory_;
    framework::Observable<std::optional<QuestionRequest>> pendingQuestion_;
    std::shared_ptr<framework::Completion> questionCompleter_;
    std::optional<QString> pendingRecoveryNote_;
    int idCounter_ = 0;
    std::unique_ptr<AttachmentPreparer> attachments_;
};

}  // namespace qd::tessary
