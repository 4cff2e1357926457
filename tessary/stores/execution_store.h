#pragma once

#include "framework/core/json.h"
#include "framework/core/observable.h"
#include "tessary/core/provider/chat_stream.h"
#include "tessary/core/provider/models/message.h"
#include "tessary/core/scenario/models/scenario_output_contract.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace qd::framework {
class Clock;
}

namespace qd::tessary {

class AgentExecutionStore;
class ChatStore;
class EventStreamManager;
class ProviderManager;
class ProviderStore;
class ScenarioSchemaLoader;
class ToolExecutorWithDoomLoopDetection;
class ToolManager;
struct AgenticAgent;
struct DoomLoopResult;
struct Message;
struct ScenarioResolution;
struct StructuredOutputOutcome;
class SandboxDependencies;
struct ToolExecutionResult;
struct ToolDialogRequest;
struct ToolMetadata;

// The conversation loop of one chat. A user text is appended to the chat store, the conversation
// goes to the current provider as a streamed completion, the answer and reasoning stream into the
// observable fields and the assistant message, requested tools run in index order through the
// tool manager (behind the repetition guard), their results go back as tool messages, and the
// loop repeats until a plain answer, a halting tool failure, a submitted structured result, a stop
// or a newer turn. Failures end as one short Chinese message in the conversation. UI thread only.
//
// With an agent store, each turn answers with the agent and scenario it picks (the agent's tool
// list, permission rules and step count), and an output contract in force shapes every request
// and checks every final answer.
//
// Every turn has a generation number; only the active generation writes to the conversation and
// the streaming fields, so a stopped or superseded turn leaves the newer state alone.
class ExecutionStore : public QObject {
    Q_OBJECT

public:
    static constexpr auto kDefaultModel = "ep-20251216155030-ghp2f";
    static constexpr auto kDefaultProvider = "volcengine";
    static constexpr int kMaxTokens = 24576;
    // Iterations of one turn before the user is asked whether to go on, when the agent names none.
    static constexpr int kDefaultSteps = 50;
    // Answer fragments between two full rewrites of the streamed message.
    static constexpr int kFlushEvery = 10;

    using ToolMetadataListener = std::function<void(const QString& toolName, const ToolMetadata& metadata)>;

    // `agentStore` and `dependencies` may be null; the chat store and tool manager outlive the store.
    // Events go to `events`, the process's streams when null.
    ExecutionStore(AgentExecutionStore* agentStore, ChatStore& chatStore, const SandboxDependencies* dependencies,
                   ToolManager& toolManager, framework::Clock& clock, EventStreamManager* events = nullptr,
                   QObject* parent = nullptr);
    ~ExecutionStore() override;

    const framework::Observable<QString>& currentStreamingResponse() const { return currentStreamingResponse_; }
    const framework::Observable<QString>& currentStreamingReasoning() const { return currentStreamingReasoning_; }
    const framework::Observable<QString>& latestStreamingDelta() const { return latestStreamingDelta_; }
    const framework::Observable<bool>& isTyping() const { return isTyping_; }
    const framework::Observable<int>& roundOutputTokens() const { return roundOutputTokens_; }
    const framework::Observable<int>& roundInputTokens() const { return roundInputTokens_; }
    QDateTime roundStartTime() const { return roundStartTime_; }
    std::optional<QString> currentAssistantMessageId() const { return currentAssistantMessageId_; }
    std::optional<quint64> activeGenerationId() const { return activeGenerationId_; }

    const QString& defaultModel() const { return defaultModel_; }
    void setDefaultModel(QString model) { defaultModel_ = std::move(model); }
    // The iterations between two "go on?" questions when the agent names none.
    void setDefaultSteps(int steps) { defaultSteps_ = steps; }
    void setToolMetadataListener(ToolMetadataListener listener) { toolMetadataListener_ = std::move(listener); }

    AgentExecutionStore* agentStore() const { return agentStore_; }
    // The sandbox's, else the service locator's; null when neither has one.
    std::shared_ptr<ProviderManager> providerManager() const;
    std::shared_ptr<ProviderStore> providerStore() const;

    QCoro::Task<> sendMessage(QString text);
    QCoro::Task<> sendMessageWithMetadata(QString text, framework::Json metadata);
    void stopGeneration();
    void resetStreamingState();
    void clearDoomLoopHistory();

    // Starts a new generation, as a turn does before its first request: an older one becomes
    // stale, the round's counts and streaming texts start empty and typing begins. Its number.
    quint64 beginGeneration();

    // One streamed answer of a turn, and where it goes.
    struct StreamTarget {
        QString messageId;
        QString executionId;
        quint64 generation = 0;
        QString modelId;
        QString providerId;
        std::optional<QString> agentId;
        // The output contract of the iteration, and the turn's scenario.
        std::optional<AgenticScenarioOutputContract> contract;
        std::shared_ptr<const ScenarioResolution> resolution;
    };
    // Reads one streamed answer into the fields and the message and runs the tools it asks for;
    // true when the conversation goes back to the model.
    QCoro::Task<bool> processStreamWithBuffer(StreamTarget target, ChunkStream stream);

    // The question the repetition guard asks, and its two answers.
    static ToolDialogRequest doomLoopQuestion(const DoomLoopResult& result);
    static constexpr auto kStopAnswer = "stop";
    static constexpr auto kGoOnAnswer = "continue";

    // `text` after the leading system message (two line breaks between), or as a new one.
    static QList<Message> injectExperienceContext(QList<Message> messages, const QString& text);

    // The short Chinese message the user sees for a failed turn, chosen by the error text.
    static QString friendlyGenerationError(const QString& raw);

    // The six observable fields as "name: value", joined by ",\n", ended by "\n    ".
    QString toString() const;

private:
    enum class Continuation { continueConversation, terminal, failed, superseded };
    struct AccumulatedToolCall {
        std::optional<QString> name;
        std::optional<QString> id;
        QString arguments;
    };
    struct StreamState;

    QCoro::Task<> sendMessageInternal(QString text, std::optional<framework::Json> metadata);
    // Turn memory: what the full-text prefetch found for this turn.
    struct TurnMemory {
        std::optional<QString> ftsSessionId;
        std::optional<QString> experienceBlock;
    };
    void nudgeOnUserTurn();
    void nudgeOnToolIteration();
    QCoro::Task<TurnMemory> prefetchTurnMemory(QString text);
    QCoro::Task<> compactIfNeeded();
    QCoro::Task<> writeFtsAssistantMessage(std::optional<QString> sessionId);
    QCoro::Task<bool> askToGoOn(int iterations);
    QCoro::Task<bool> dispatchToolCalls(StreamTarget target, std::map<int, AccumulatedToolCall> calls,
                                        StreamState* state);
    QCoro::Task<Continuation> executeTool(StreamTarget target, QString toolCallId, framework::Json arguments,
                                          QString toolName);
    QCoro::Task<ToolExecutionResult> runTool(QString messageId, QString executionId, QString toolName,
                                             framework::Json arguments,
                                             std::shared_ptr<const ScenarioResolution> resolution);
    QCoro::Task<bool> showDoomLoopDialog(DoomLoopResult result);
    bool finalizeAnswer(const StreamTarget& target, StreamState& state);
    void settleToolPlaceholder(const QString& messageId);
    void appendInterruption();
    void failTurn(quint64 generation, const QString& agentId, const QString& errorText);
    // The answer and reasoning texts emptied, the typing flag set when given.
    void clearStreamingTexts(std::optional<bool> typing = std::nullopt);
    // All four streaming fields back to idle.
    void clearStreamingState();
    void appendAssistantNotice(const QString& content, framework::Json metadata);
    void appendToolMessage(QString id, const QString& callId, const QString& content,
                           std::optional<framework::Json> metadata = std::nullopt);
    void setError(const QString& message);

    // The agent of a turn (its permission rules go to the tool manager) and its scenario.
    std::optional<AgenticAgent> agentForTurn(const QString& text);
    std::shared_ptr<const ScenarioResolution> scenarioForTurn();
    int stepsFor(const std::optional<AgenticAgent>& agent) const;
    framework::Json toolsForAgent(const AgenticAgent* agent) const;
    // Chooses the iteration's contract and shapes the request for it: the submit tool joins
    // `tools`, the instruction `messages`, "tool_choice" and "response_format" `options`.
    std::optional<AgenticScenarioOutputContract> applyOutputContract(
        const AgenticAgent* agent, const ScenarioResolution* resolution, const QString& providerId,
        QList<Message>& messages, framework::Json& tools, framework::Json& options) const;
    // Checks a final answer (or a submitted envelope) under the iteration's contract and publishes
    // the result; none when no JSON contract applies.
    std::optional<StructuredOutputOutcome> checkStructuredOutput(const StreamTarget& target,
                                                                 const QString& rawText,
                                                                 const QDateTime& startedAt);
    void activateSkillOutputContract(const ToolMetadata& metadata);

    bool isActive(quint64 generation) const { return activeGenerationId_ == generation; }
    // A newer turn has started: writing would land in its state.
    bool isSuperseded(quint64 generation) const { return activeGenerationId_ && *activeGenerationId_ != generation; }
    QString messageIdNow();

    AgentExecutionStore* agentStore_;
    ChatStore& chatStore_;
    const SandboxDependencies* dependencies_;
    ToolManager& toolManager_;
    framework::Clock& clock_;
    EventStreamManager& events_;
    std::unique_ptr<ToolExecutorWithDoomLoopDetection> doomLoopExecutor_;
    ToolMetadataListener toolMetadataListener_;
    std::unique_ptr<ScenarioSchemaLoader> schemaLoader_;
    // Activated by a skill's result; holds for the rest of the turn.
    std::optional<AgenticScenarioOutputContract> skillOutputContract_;
    QString defaultModel_ = QString::fromLatin1(kDefaultModel);
    int defaultSteps_ = kDefaultSteps;

    framework::Observable<QString> currentStreamingResponse_;
    framework::Observable<QString> currentStreamingReasoning_;
    framework::Observable<QString> latestStreamingDelta_;
    framework::Observable<bool> isTyping_{false};
    framework::Observable<int> roundOutputTokens_{0};
    framework::Observable<int> roundInputTokens_{0};
    QDateTime roundStartTime_;
    bool stopRequested_ = false;
    std::optional<QString> currentAssistantMessageId_;
    quint64 generationCounter_ = 0;
    std::optional<quint64> activeGenerationId_;
};

}  // namespace qd::tessary
