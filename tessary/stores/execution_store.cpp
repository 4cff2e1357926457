#include "tessary/stores/execution_store.h"

#include "framework/core/clock.h"
#include "framework/core/json_parse.h"
#include "framework/core/locator.h"
#include "framework/core/uncaught_error.h"
#include "tessary/core/agent/agent_registry.h"
#include "tessary/core/agent/models/agent.h"
#include "tessary/core/agent/turn_memory.h"
#include "tessary/core/compact/compact_service.h"
#include "tessary/core/eventbus/event_stream_manager.h"
#include "tessary/core/logging.h"
#include "tessary/core/output/output_schema_registry.h"
#include "tessary/core/output/scenario_schema_loader.h"
#include "tessary/core/output/structured_output_step.h"
#include "tessary/core/provider/provider_errors.h"
#include "tessary/core/provider/provider_manager.h"
#include "tessary/core/sandbox/sandbox_dependencies.h"
#include "tessary/core/scenario/scenario_resolution.h"
#include "tessary/core/session/models/session_message.h"
#include "tessary/core/tool/tool_definition.h"
#include "tessary/core/tool/tool_dialog_service.h"
#include "tessary/core/tool/tool_executor_with_doom_loop.h"
#include "tessary/core/tool/tool_manager.h"
#include "tessary/stores/agent_execution_store.h"
#include "tessary/stores/chat_store.h"
#include "tessary/stores/compact_store.h"
#include "tessary/stores/provider_store.h"
#include "tessary/stores/system_text.h"

#include <QPointer>
#include <QRegularExpression>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <limits>

namespace qd::tessary {

using framework::Json;

namespace {

const QString kInterrupted = QStringLiteral("已停止生成，可以点击重试重新生成。");
const QString kToolFailure = QStringLiteral("工具执行失败，已停止自动续跑。请修正输入后重试。");
const QString kStop = QString::fromLatin1(ExecutionStore::kStopAnswer);
const QString kGoOn = QString::fromLatin1(ExecutionStore::kGoOnAnswer);

QString errorText(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const ProviderError& failure) {
        return failure.text();
    } catch (...) {
        return framework::describeError(std::current_exception());
    }
}

QString textOf(const Json& value) {
    return QString::fromUtf8(value.get_ref<const std::string&>());
}

// The arguments as the model sent them: text itself, anything else encoded.
QString argumentText(const Json& value) {
    return value.is_string() ? textOf(value)
                             : QString::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

QStringList toolNamesOf(const Json& functions) {
    QStringList names;
    for (const Json& function : functions) {
        const Json* name = nullptr;
        if (function.is_object() && function.contains("function") && function["function"].is_object() &&
            function["function"].contains("name") && function["function"]["name"].is_string()) {
            name = &function["function"]["name"];
        }
        names.append(name ? textOf(*name) : QStringLiteral("unknown"));
    }
    return names;
}

// The tool message content: skill results show the loaded skill's name.
QString formatToolOutput(const QString& toolName, const QString& output) {
    if (toolName != u"skill") {
        return output;
    }
    if (!output.contains(QStringLiteral("<skill_content name="))) {
        return QStringLiteral("✅ ") + output;
    }
    static const QRegularExpression pattern(QStringLiteral("<skill_content name=\"([^\"]+)\""));
    const QRegularExpressionMatch match = pattern.match(output);
    const QString name = match.hasMatch() ? match.captured(1) : QStringLiteral("Unknown Skill");
    qCDebug(lcTessary).noquote() << "🎯 Formatted skill message: " + name;
    return QStringLiteral("🎯 ") + name;
}

// A number from a model's chunk as an integer: truncated, and held inside the int range (a cast of
// a double beyond it would be undefined).
int truncatedInt(const Json& value) {
    const double number = value.get<double>();
    if (std::isnan(number)) {
        return 0;
    }
    return int(std::clamp(number, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

template <class T>
std::shared_ptr<T> fromLocator() {
    framework::Locator& locator = framework::Locator::instance();
    return locator.isReady<T>() ? locator.get<T>() : nullptr;
}

}  // namespace

// What one streamed answer has gathered so far.
struct ExecutionStore::StreamState {
    QDateTime startedAt;
    int bufferedFragments = 0;
    int inputTokens = 0;
    int outputTokens = 0;
};

ExecutionStore::ExecutionStore(AgentExecutionStore* agentStore, ChatStore& chatStore,
                               const SandboxDependencies* dependencies, ToolManager& toolManager,
                               framework::Clock& clock, EventStreamManager* events, QObject* parent)
    : QObject(parent),
      agentStore_(agentStore),
      chatStore_(chatStore),
      dependencies_(dependencies),
      toolManager_(toolManager),
      clock_(clock),
      events_(events ? *events : EventStreamManager::instance()),
      schemaLoader_(std::make_unique<ScenarioSchemaLoader>(OutputSchemaRegistry::shared())) {
    qCDebug(lcTessary) << "🔄 Initializing doom loop detector";
    QPointer<ExecutionStore> self(this);
    doomLoopExecutor_ = std::make_unique<ToolExecutorWithDoomLoopDetection>([self](DoomLoopResult result) {
        if (!self) {
            return []() -> QCoro::Task<bool> { co_return false; }();
        }
        qCWarning(lcTessary).noquote() << "🔄 Doom loop detected: " + result.toolName;
        return self->showDoomLoopDialog(std::move(result));
    });
    qCDebug(lcTessary) << "✅ Doom loop detector initialized";
}

ExecutionStore::~ExecutionStore() = default;

std::shared_ptr<ProviderManager> ExecutionStore::providerManager() const {
    return dependencies_ ? dependencies_->providerManager() : fromLocator<ProviderManager>();
}

std::shared_ptr<ProviderStore> ExecutionStore::providerStore() const {
    return dependencies_ ? dependencies_->providerStore() : fromLocator<ProviderStore>();
}

QCoro::Task<> ExecutionStore::sendMessage(QString text) {
    return sendMessageInternal(std::move(text), std::nullopt);
}

QCoro::Task<> ExecutionStore::sendMessageWithMetadata(QString text, Json metadata) {
    return sendMessageInternal(std::move(text), std::move(metadata));
}

QString ExecutionStore::messageIdNow() {
    return QStringLiteral("%1_%2").arg(clock_.nowMs()).arg(chatStore_.nextIdCounter());
}

void ExecutionStore::setError(const QString& message) {
    qCCritical(lcTessary).noquote() << "Error: " + message;
}

void ExecutionStore::clearStreamingState() {
    framework::ObservableBatch batch;
    batch.set(isTyping_, false);
    batch.set(currentStreamingResponse_, QString());
    batch.set(currentStreamingReasoning_, QString());
    batch.set(latestStreamingDelta_, QString());
}

void ExecutionStore::clearStreamingTexts(std::optional<bool> typing) {
    framework::ObservableBatch batch;
    batch.set(currentStreamingResponse_, QString());
    batch.set(currentStreamingReasoning_, QString());
    if (typing) {
        batch.set(isTyping_, *typing);
    }
}

QCoro::Task<> ExecutionStore::sendMessageInternal(QString text, std::optional<Json> metadata) {
    if (text.trimmed().isEmpty()) {
        co_return;
    }
    QPointer<ExecutionStore> self(this);
    const auto userMessage = [&] {
        ChatMessage message;
        message.id = chatStore_.generateId();
        message.role = QStringLiteral("user");
        message.content = text;
        message.timestamp = clock_.now();
        message.metadata = metadata;
        return message;
    };
    bool userAppended = false;
    if (chatStore_.pendingQuestion().get()) {
        // The user's text stays out of the log above debug level.
        qCDebug(lcTessary).noquote() << "📝 User answered question: " + text;
        chatStore_.addMessage(userMessage());
        userAppended = true;
        if (chatStore_.completeQuestion(text)) {
            qCInfo(lcTessary) << "✅ Question completer completed";
            co_return;
        }
    }
    const std::shared_ptr<ProviderManager> manager = providerManager();
    if (!manager) {
        throw framework::Error(QStringLiteral("No provider manager is registered"));
    }
    co_await manager->initialize();
    if (!self) {
        co_return;
    }
    if (!userAppended) {
        chatStore_.addMessage(userMessage());
    }
    nudgeOnUserTurn();
    const TurnMemory memory = co_await prefetchTurnMemory(text);
    if (!self) {
        co_return;
    }
    co_await compactIfNeeded();
    if (!self) {
        co_return;
    }

    const quint64 generation = beginGeneration();

    // Without an agent store the turn runs the plain chat agent without a system prompt.
    const std::optional<AgenticAgent> agent = agentForTurn(text);
    const std::shared_ptr<const ScenarioResolution> resolution = scenarioForTurn();
    const QString agentId = agent ? agent->id : QStringLiteral("chat");
    const QString agentName = agent ? agent->name : QStringLiteral("Chat");
    const int steps = stepsFor(agent);
    skillOutputContract_.reset();
    QString executionId;
    bool executionBegun = false;
    const auto endExecution = [&] {
        if (executionBegun) {
            executionBegun = false;
            toolManager_.endExecution(executionId);
        }
    };
    std::exception_ptr failure;
    int iteration = 0;
    try {
        const QString traceId = QUuid::createUuid().toString(QUuid::WithoutBraces);
        executionId = QStringLiteral("stream:") + traceId;
        events_.agent.emitStart(agentId, agentName, text, traceId);

        bool goOn = true;
        while (goOn) {
            ++iteration;
            qCDebug(lcTessary) << "────────────────────────────────────────";
            qCInfo(lcTessary).noquote() << QStringLiteral("🔄 Conversation loop iteration #%1").arg(iteration);
            if (iteration > 1 && (iteration - 1) % steps == 0) {
                const bool proceed = co_await askToGoOn(iteration - 1);
                if (!self) {
                    co_return;
                }
                if (!isActive(generation)) {
                    qCInfo(lcTessary).noquote() << QStringLiteral("Generation #%1 is stale; stop loop").arg(generation);
                    endExecution();
                    co_return;
                }
                if (!proceed) {
                    appendInterruption();
                    endExecution();
                    co_return;
                }
            }

            ChatMessage placeholder;
            placeholder.id = messageIdNow();
            placeholder.role = QStringLiteral("assistant");
            placeholder.timestamp = clock_.now();
            placeholder.isStreaming = true;
            currentAssistantMessageId_ = placeholder.id;
            const QString messageId = placeholder.id;
            chatStore_.addMessage(std::move(placeholder));

            const std::shared_ptr<ProviderStore> store = providerStore();
            const std::optional<Model> model = store ? store->currentModel().get() : std::nullopt;
            toolManager_.setAgentDependencies(
                toolManager_.agentExecutor(),
                agentStore_ ? &agentStore_->agentRegistry() : toolManager_.agentRegistry(),
                model ? std::optional<QString>(model->id) : std::nullopt,
                model ? std::optional<QString>(model->providerID) : std::nullopt);
            if (!toolManager_.isInitialized()) {
                co_await toolManager_.initialize();
                if (!self) {
                    co_return;
                }
            }
            if (!executionBegun) {
                toolManager_.beginExecution(executionId);
                executionBegun = true;
            }
            QList<Message> messages = co_await chatStore_.buildMessageHistory();
            if (!self) {
                co_return;
            }
            if (iteration == 1 && memory.experienceBlock) {
                messages = injectExperienceContext(std::move(messages), *memory.experienceBlock);
            }
            Json tools = toolsForAgent(agent ? &*agent : nullptr);
            const QString providerId = model ? model->providerID : QString::fromLatin1(kDefaultProvider);
            const QString modelId = model ? model->id : defaultModel_;
            Json contractOptions = Json::object();
            std::optional<AgenticScenarioOutputContract> contract = applyOutputContract(
                agent ? &*agent : nullptr, resolution.get(), providerId, messages, tools, contractOptions);
            const QStringList toolNames = toolNamesOf(tools);
            chatStore_.addSentToolsRecord(
                SentToolsRecord{messageIdNow(), toolNames, int(toolNames.size()), clock_.now()});
            qCInfo(lcTessary).noquote() << QStringLiteral("Provider: %1, model: %2, %3 messages, tools: %4")
                                               .arg(providerId, modelId)
                                               .arg(messages.size())
                                               .arg(toolNames.join(QStringLiteral(", ")));
            Json options = Json::object();
            options["tools"] = tools;
            options["max_tokens"] = kMaxTokens;
            options["traceId"] = traceId.toStdString();
            for (auto& [key, value] : contractOptions.items()) {
                options[key] = std::move(value);
            }
            const std::shared_ptr<ProviderManager> streamManager = providerManager();
            if (!streamManager) {
                throw framework::Error(QStringLiteral("No provider manager is registered"));
            }
            StreamTarget target;
            target.messageId = messageId;
            target.executionId = executionId;
            target.generation = generation;
            target.modelId = modelId;
            target.providerId = providerId;
            target.agentId = agent ? std::optional<QString>(agent->id) : std::nullopt;
            target.contract = std::move(contract);
            target.resolution = resolution;
            goOn = co_await processStreamWithBuffer(
                target, streamManager->streamChatCompletions(std::move(messages), modelId, options, providerId));
            if (!self) {
                co_return;
            }
            if (!isActive(generation)) {
                qCInfo(lcTessary).noquote() << QStringLiteral("Generation #%1 is stale; stop loop").arg(generation);
                endExecution();
                co_return;
            }
            if (goOn) {
                qCInfo(lcTessary) << "🔄 Tool was executed, continuing conversation...";
                nudgeOnToolIteration();
            }
        }
        qCInfo(lcTessary) << "✅ No tool was executed, conversation completed";
        qCInfo(lcTessary).noquote() << QStringLiteral("Total iterations: %1").arg(iteration);
        if (!isActive(generation)) {
            qCInfo(lcTessary).noquote()
                << QStringLiteral("Generation #%1 completed after cancellation").arg(generation);
            endExecution();
            co_return;
        }
        events_.agent.emitComplete(agentId, agentName, AgentResultData{true, std::nullopt, std::nullopt});
        activeGenerationId_.reset();
        currentAssistantMessageId_.reset();
        endExecution();
        framework::detachTask(writeFtsAssistantMessage(memory.ftsSessionId), QStringLiteral("the turn's answer memory"));
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    const QString raw = errorText(failure);
    if (!isActive(generation)) {
        qCInfo(lcTessary).noquote() << QStringLiteral("Ignoring stale generation #%1 error: %2").arg(generation).arg(raw);
        endExecution();
        co_return;
    }
    failTurn(generation, agentId, raw);
    endExecution();
}

namespace {

// Tells a registered nudge engine; its failures are only logged.
void nudge(void (NudgeEngine::*event)(), const char* name) {
    if (const auto engine = fromLocator<NudgeEngine>()) {
        try {
            (engine.get()->*event)();
        } catch (...) {
            qCDebug(lcTessary).noquote() << QStringLiteral("NudgeEngine.%1 error: ").arg(QLatin1String(name)) +
                                                framework::describeError(std::current_exception());
        }
    }
}

}  // namespace

void ExecutionStore::nudgeOnUserTurn() {
    nudge(&NudgeEngine::onUserTurn, "onUserTurn");
}

void ExecutionStore::nudgeOnToolIteration() {
    nudge(&NudgeEngine::onToolIteration, "onToolIteration");
}

QCoro::Task<ExecutionStore::TurnMemory> ExecutionStore::prefetchTurnMemory(QString text) {
    TurnMemory memory;
    const auto fts = fromLocator<SessionFTSService>();
    const auto context = fromLocator<KivoToolContext>();
    if (!fts || !context) {
        co_return memory;
    }
    const QString kivoId = context->kivoId;
    try {
        memory.ftsSessionId = co_await fts->getOrCreateSessionId(kivoId);
        const QList<ExperienceSummary> hits = co_await fts->search(kivoId, text, 3, memory.ftsSessionId);
        if (!hits.isEmpty()) {
            memory.experienceBlock = fts->buildExperienceContextBlock(hits);
        }
        co_await fts->writeMessage(kivoId, text, QStringLiteral("user"), *memory.ftsSessionId);
    } catch (...) {
        qCDebug(lcTessary).noquote() << "FTS pre-fetch error (non-fatal): " +
                                            framework::describeError(std::current_exception());
    }
    co_return memory;
}

QCoro::Task<> ExecutionStore::compactIfNeeded() {
    const auto service = dependencies_ ? dependencies_->compactService() : fromLocator<CompactService>();
    if (!service) {
        co_return;
    }
    const auto store = dependencies_ ? dependencies_->compactStore() : fromLocator<CompactStore>();
    const QList<ChatMessage> messages = chatStore_.messages().get();
    if (!service->checkNeedsCompaction(messages)) {
        co_return;
    }
    QPointer<ExecutionStore> self(this);
    qCInfo(lcTessary).noquote() << QStringLiteral("🗜️ Context compact triggered: %1 messages").arg(messages.size());
    if (store) {
        store->setCompacting(true);
    }
    try {
        std::optional<CompactResult> result = co_await service->compact(messages);
        if (self && result) {
            chatStore_.replaceHistory(result->compactedMessages);
            qCInfo(lcTessary).noquote() << QStringLiteral("✅ Context compact complete: %1 → %2 tokens (saved %3%)")
                                               .arg(result->tokensBefore)
                                               .arg(result->tokensAfter)
                                               .arg(result->compressionPercent(), 0, 'f', 1);
            if (store) {
                store->recordCompaction(std::move(*result));
            }
        }
    } catch (...) {
        qCWarning(lcTessary) << "⚠️ Context compact failed (continuing without compact)";
    }
    if (store) {
        store->setCompacting(false);
    }
}

QList<Message> ExecutionStore::injectExperienceContext(QList<Message> messages, const QString& text) {
    if (!messages.isEmpty() && messages.first().role == MessageRole::system) {
        const QString previous = messages.first().text().value_or(QString());
        messages.first() = Message::system(previous + QStringLiteral("\n\n") + text);
        return messages;
    }
    messages.prepend(Message::system(text));
    return messages;
}

QCoro::Task<> ExecutionStore::writeFtsAssistantMessage(std::optional<QString> sessionId) {
    const auto fts = fromLocator<SessionFTSService>();
    const auto context = fromLocator<KivoToolContext>();
    if (!sessionId || !fts || !context) {
        co_return;
    }
    const QList<ChatMessage> messages = chatStore_.messages().get();
    for (auto it = messages.crbegin(); it != messages.crend(); ++it) {
        if (it->role == u"assistant" && !it->isStreaming) {
            if (it->content.isEmpty()) {
                co_return;
            }
            try {
                co_await fts->writeMessage(context->kivoId, it->content, QStringLiteral("assistant"), *sessionId);
            } catch (...) {
                qCDebug(lcTessary).noquote() << "FTS write assistant error (non-fatal): " +
                                                    framework::describeError(std::current_exception());
            }
            co_return;
        }
    }
}

quint64 ExecutionStore::beginGeneration() {
    const quint64 generation = ++generationCounter_;
    activeGenerationId_ = generation;
    roundStartTime_ = clock_.now();
    stopRequested_ = false;
    framework::ObservableBatch batch;
    batch.set(isTyping_, true);
    batch.set(roundOutputTokens_, 0);
    batch.set(roundInputTokens_, 0);
    batch.set(currentStreamingResponse_, QString());
    batch.set(currentStreamingReasoning_, QString());
    batch.set(latestStreamingDelta_, QString());
    return generation;
}

void ExecutionStore::failTurn(quint64 generation, const QString& agentId, const QString& raw) {
    try {
        events_.agent.emitError(agentId, raw);
    } catch (...) {
        framework::reportUncaughtError(std::current_exception(), QStringLiteral("the agent error event"));
    }
    const QString friendly = friendlyGenerationError(raw);
    setError(friendly);
    clearStreamingTexts(false);
    if (currentAssistantMessageId_) {
        chatStore_.removeMessageById(*currentAssistantMessageId_);
    } else {
        chatStore_.removeStreamingMessages();
    }
    appendAssistantNotice(friendly, Json::object({{"uiOnly", true},
                                                  {"generationError",
                                                   {{"raw", raw.toStdString()},
                                                    {"retryable", true},
                                                    {"createdAt", toIso8601(clock_.now()).toStdString()}}}}));
    activeGenerationId_.reset();
    currentAssistantMessageId_.reset();
    qCWarning(lcTessary).noquote() << QStringLiteral("Failed to send message (generation #%1)").arg(generation);
}

void ExecutionStore::appendAssistantNotice(const QString& content, Json metadata) {
    ChatMessage message;
    message.id = chatStore_.generateId();
    message.role = QStringLiteral("assistant");
    message.content = content;
    message.timestamp = clock_.now();
    message.metadata = std::move(metadata);
    chatStore_.addMessage(std::move(message));
}

void ExecutionStore::appendToolMessage(QString id, const QString& callId, const QString& content,
                                       std::optional<Json> metadata) {
    ChatMessage message;
    message.id = std::move(id);
    message.role = QStringLiteral("tool");
    message.content = content;
    message.timestamp = clock_.now();
    message.toolCallId = callId;
    message.metadata = std::move(metadata);
    chatStore_.addMessage(std::move(message));
}

void ExecutionStore::appendInterruption() {
    clearStreamingState();
    appendAssistantNotice(kInterrupted, Json::object({{"uiOnly", true}, {"generationInterrupted", true}}));
    activeGenerationId_.reset();
    currentAssistantMessageId_.reset();
    stopRequested_ = false;
}

QCoro::Task<bool> ExecutionStore::askToGoOn(int iterations) {
    const std::shared_ptr<ToolDialogService> dialogs = toolManager_.dialogService();
    if (!dialogs) {
        qCWarning(lcTessary) << "No dialog service to ask whether to go on; the turn stops";
        co_return false;
    }
    ToolDialogRequest request;
    request.title = QStringLiteral("已达到步数上限");
    request.lines = {{QStringLiteral("本轮对话已连续执行 %1 步。").arg(iterations), false},
                     {QStringLiteral("是否继续执行？"), false}};
    request.buttons = {{kStop, QStringLiteral("停止"), false}, {kGoOn, QStringLiteral("继续"), true}};
    std::optional<QString> answer;
    try {
        answer = co_await dialogs->ask(std::move(request));
    } catch (...) {
        qCWarning(lcTessary).noquote() << "Failed to show the step limit dialog: " +
                                              framework::describeError(std::current_exception());
    }
    const bool goOn = answer == kGoOn;
    qCInfo(lcTessary) << (goOn ? "User chose to continue after the step limit" : "User chose to stop at the step limit");
    co_return goOn;
}

ToolDialogRequest ExecutionStore::doomLoopQuestion(const DoomLoopResult& result) {
    ToolDialogRequest request;
    request.title = QStringLiteral("检测到重复调用");
    request.lines = {{QStringLiteral("工具 \"%1\" 已连续调用 %2 次").arg(result.toolName).arg(result.count), false},
                     {QStringLiteral("阈值: %1").arg(result.threshold), false},
                     {QStringLiteral("这可能表明 Agent 陷入了死循环。"), true},
                     {QStringLiteral("是否继续执行？"), false}};
    request.buttons = {{kStop, QStringLiteral("停止"), false}, {kGoOn, QStringLiteral("继续"), true}};
    return request;
}

QCoro::Task<bool> ExecutionStore::showDoomLoopDialog(DoomLoopResult result) {
    qCInfo(lcTessary) << "🔄 Showing doom loop dialog to user";
    const std::shared_ptr<ToolDialogService> dialogs = toolManager_.dialogService();
    std::optional<QString> answer;
    try {
        if (!dialogs) {
            throw framework::Error(QStringLiteral("no dialog service"));
        }
        answer = co_await dialogs->ask(doomLoopQuestion(result));
    } catch (...) {
        qCWarning(lcTessary).noquote() << "Failed to show doom loop dialog: " +
                                              framework::describeError(std::current_exception());
        co_return false;
    }
    const bool goOn = answer == kGoOn;
    qCInfo(lcTessary) << (goOn ? "User chose to continue" : "User chose to stop");
    co_return goOn;
}

QCoro::Task<bool> ExecutionStore::processStreamWithBuffer(StreamTarget target, ChunkStream stream) {
    qCDebug(lcTessary).noquote() << "📡 Processing stream into message " + target.messageId;
    QPointer<ExecutionStore> self(this);
    StreamState state;
    state.startedAt = clock_.now();
    std::map<int, AccumulatedToolCall> calls;
    bool toolCallStarted = false;
    bool finished = false;
    const auto cancelled = [&] {
        return !self || stopRequested_ || !isActive(target.generation);
    };
    for (auto it = co_await stream.begin(); it != stream.end(); co_await ++it) {
        if (cancelled()) {
            // A stop or a newer turn has already set the shared fields; nothing is written.
            qCInfo(lcTessary) << "🛑 Generation cancelled, stopping stream processing";
            co_return false;
        }
        const Chunk& chunk = *it;
        if (chunk.contains("usage") && chunk["usage"].is_object()) {
            const Json& usage = chunk["usage"];
            if (usage.contains("prompt_tokens") && usage["prompt_tokens"].is_number()) {
                state.inputTokens = truncatedInt(usage["prompt_tokens"]);
            }
            if (usage.contains("completion_tokens") && usage["completion_tokens"].is_number()) {
                state.outputTokens = truncatedInt(usage["completion_tokens"]);
            }
            framework::ObservableBatch batch;
            batch.set(roundInputTokens_, state.inputTokens);
            batch.set(roundOutputTokens_, state.outputTokens);
        }
        if (!chunk.contains("choices")) {
            continue;
        }
        const Json& choices = chunk["choices"];
        if (choices.is_null() || choices.empty()) {
            continue;
        }
        const Json& choice = choices.at(0);
        const auto delta = choice.find("delta");
        if (delta != choice.end() && !delta->is_null()) {
            const auto reasoning = delta->find("reasoning_content");
            if (reasoning != delta->end() && !reasoning->is_null() && !reasoning->get_ref<const std::string&>().empty()) {
                const QString fragment = textOf(*reasoning);
                latestStreamingDelta_.set(fragment);
                currentStreamingReasoning_.update([&](QString& text) { text.append(fragment); });
                chatStore_.appendToAssistantMessage(target.messageId, {}, fragment, true);
            }
            const auto content = delta->find("content");
            if (content != delta->end() && !content->is_null() && !content->get_ref<const std::string&>().empty()) {
                const QString fragment = textOf(*content);
                latestStreamingDelta_.set(fragment);
                currentStreamingResponse_.update([&](QString& text) { text.append(fragment); });
                chatStore_.appendToAssistantMessage(target.messageId, fragment, {}, false);
                if (++state.bufferedFragments >= kFlushEvery) {
                    chatStore_.refreshMessage(target.messageId);
                    state.bufferedFragments = 0;
                }
            }
            const auto toolCalls = delta->find("tool_calls");
            if (toolCalls != delta->end() && !toolCalls->is_null()) {
                for (const Json& fragment : toolCalls->get_ref<const Json::array_t&>()) {
                    const auto function = fragment.find("function");
                    if (function == fragment.end() || !function->is_object()) {
                        continue;
                    }
                    const auto index = fragment.find("index");
                    AccumulatedToolCall& call =
                        calls[index != fragment.end() && !index->is_null() ? truncatedInt(*index) : 0];
                    const auto id = fragment.find("id");
                    if (id != fragment.end() && id->is_string() && !textOf(*id).trimmed().isEmpty() && !call.id) {
                        call.id = textOf(*id);
                    }
                    const auto name = function->find("name");
                    if (name != function->end() && name->is_string() && !name->get_ref<const std::string&>().empty()) {
                        call.name = textOf(*name);
                        toolCallStarted = true;
                    }
                    const auto arguments = function->find("arguments");
                    if (arguments != function->end() && !arguments->is_null() &&
                        !(arguments->is_string() && arguments->get_ref<const std::string&>().empty())) {
                        const QString piece = argumentText(*arguments);
                        latestStreamingDelta_.set(piece);
                        if (arguments->is_string()) {
                            call.arguments.append(piece);
                        }
                    }
                }
            }
        }
        const auto finishReason = choice.find("finish_reason");
        if (finishReason != choice.end() && !finishReason->is_null()) {
            qCDebug(lcTessary).noquote() << "🏁 Stream finished with reason: " + argumentText(*finishReason)
                                         << "tool call started:" << toolCallStarted << "calls:" << calls.size()
                                         << "response length:" << currentStreamingResponse_.get().size();
            finished = true;
            break;
        }
    }
    if (cancelled()) {
        qCInfo(lcTessary) << "🛑 Generation cancelled, stopping stream processing";
        co_return false;
    }
    if (!finished) {
        qCWarning(lcTessary) << "⚠️  Stream ended without finish_reason!";
        co_return finalizeAnswer(target, state);
    }
    if (!toolCallStarted || calls.empty()) {
        co_return finalizeAnswer(target, state);
    }
    co_return co_await dispatchToolCalls(std::move(target), std::move(calls), &state);
}

bool ExecutionStore::finalizeAnswer(const StreamTarget& target, StreamState& state) {
    if (state.bufferedFragments > 0) {
        chatStore_.refreshMessage(target.messageId);
        state.bufferedFragments = 0;
    }
    const QString response = currentStreamingResponse_.get();
    const QString reasoning = currentStreamingReasoning_.get();
    // Models that answer only in the reasoning channel: the reasoning is the answer.
    const QString candidate =
        response.trimmed().isEmpty() && !reasoning.trimmed().isEmpty() ? reasoning : response;
    std::optional<StructuredOutputOutcome> outcome =
        checkStructuredOutput(target, candidate, state.startedAt);
    const QString finalText = outcome ? outcome->text : candidate;
    chatStore_.finalizeAssistantMessage(
        target.messageId, finalText, reasoning,
        outcome ? std::optional<Json>(Json::object({{"structuredOutput", outcome->structuredOutput}}))
                : std::nullopt);
    if (currentAssistantMessageId_ == target.messageId) {
        currentAssistantMessageId_.reset();
    }
    clearStreamingTexts(false);
    Json received = Json::object({{"model", target.modelId.toStdString()},
                                  {"provider", target.providerId.toStdString()},
                                  {"input_tokens", state.inputTokens},
                                  {"output_tokens", state.outputTokens}});
    if (outcome) {
        received["structuredOutput"] = std::move(outcome->structuredOutput);
    }
    events_.message.emitReceive(finalText, target.messageId, std::move(received), state.startedAt);
    qCDebug(lcTessary) << "✅ Message finalized, isTyping = false, returning false";
    return false;
}

void ExecutionStore::settleToolPlaceholder(const QString& messageId) {
    // A placeholder that got no call attached (calls without an id, or none that ran) would stay
    // "streaming" for good: keep what streamed into it, or drop it when nothing did.
    const std::optional<ChatMessage> message = chatStore_.findMessage(messageId);
    if (!message || !message->isStreaming) {
        return;
    }
    if (message->content.isEmpty() && !message->hasReasoning()) {
        chatStore_.removeMessageById(messageId);
    } else {
        chatStore_.finalizeAssistantMessage(messageId, message->content, QString());
    }
}

QCoro::Task<bool> ExecutionStore::dispatchToolCalls(StreamTarget target, std::map<int, AccumulatedToolCall> calls,
                                                    StreamState* state) {
    QPointer<ExecutionStore> self(this);
    bool executed = false;
    bool failed = false;
    std::optional<StructuredOutputOutcome> submitted;
    for (const auto& [index, call] : calls) {
        // A stop or a newer turn ends the step before the next call is attached or run.
        if (!isActive(target.generation)) {
            co_return false;
        }
        if (!call.name || call.arguments.isEmpty()) {
            continue;
        }
        const QString& name = *call.name;
        qCInfo(lcTessary).noquote() << QStringLiteral("🔨 Executing tool #%1: %2 (call %3, %4 characters of arguments)")
                                           .arg(index)
                                           .arg(name, call.id.value_or(QStringLiteral("none")))
                                           .arg(call.arguments.size());
        // Arguments carry clinical data: debug level only.
        qCDebug(lcTessary).noquote() << "Arguments: " + call.arguments.left(100);
        try {
            framework::JsonParseFailure parseFailure;
            Json decoded = framework::parseJson(call.arguments.toStdString(), &parseFailure);
            if (decoded.is_discarded()) {
                qCWarning(lcTessary).noquote()
                    << "❌ Tool arguments JSON is incomplete (stream may have been truncated): " +
                           parseFailure.describe()
                    << "length:" << call.arguments.size();
                qCDebug(lcTessary).noquote() << "First 200: " + call.arguments.left(200)
                                             << "Last 200: " + call.arguments.right(200);
                const QString id = call.id.value_or(QStringLiteral("incomplete_%1").arg(clock_.nowMs()));
                const QString modelMessage =
                    QStringLiteral("Tool call arguments are incomplete or invalid JSON at character %1. The previous "
                                   "tool call was not executed. Please regenerate one complete %2 call from the "
                                   "beginning; do not append a fragment, and keep clinicalData concise.")
                        .arg(call.arguments.size())
                        .arg(name);
                chatStore_.setPendingRecoveryNote(
                    QStringLiteral("上一次 %1 工具调用的 JSON 在流式输出中被截断或格式非法，未执行。请从头重新调用该工具，只输出"
                                   "一份完整、可解析的 JSON；严格控制长度，不要续写上一次残片。")
                        .arg(name)
                        .trimmed());
                chatStore_.addToolCallRecord(ToolCallRecord{id, name, Json::object({{"raw_arguments", call.arguments.toStdString()}}),
                                                            std::nullopt, modelMessage, clock_.now(), false});
                appendToolMessage(messageIdNow(), id, modelMessage);
                if (call.id) {
                    chatStore_.finalizeAssistantMessageWithToolCall(target.messageId, *call.id, name, call.arguments,
                                                                    currentStreamingReasoning_.get());
                }
                executed = true;
                continue;
            }
            if (!decoded.is_object()) {
                throw framework::Error(QStringLiteral("Tool arguments must be a JSON object"));
            }
            if (name == QLatin1StringView(kSubmitEnvelopeTool) && target.contract) {
                // The structured result itself: checked, never run or recorded as a tool call.
                submitted = checkStructuredOutput(
                    target,
                    QString::fromStdString(decoded.dump(-1, ' ', false, Json::error_handler_t::replace)),
                    state->startedAt);
                continue;
            }
            if (call.id) {
                chatStore_.finalizeAssistantMessageWithToolCall(target.messageId, *call.id, name, call.arguments,
                                                                currentStreamingReasoning_.get());
            }
            const Continuation continuation =
                co_await executeTool(target, call.id.value_or(QString()), std::move(decoded), name);
            if (!self) {
                co_return false;
            }
            if (continuation == Continuation::superseded) {
                co_return false;
            }
            if (continuation == Continuation::continueConversation) {
                executed = true;
            } else if (continuation == Continuation::failed) {
                failed = true;
            }
        } catch (...) {
            const QString error = framework::describeError(std::current_exception());
            qCWarning(lcTessary).noquote() << QStringLiteral("❌ Failed to execute tool #%1: %2").arg(index).arg(error);
            const QString id = call.id.value_or(QStringLiteral("error_%1").arg(clock_.nowMs()));
            chatStore_.addToolCallRecord(ToolCallRecord{id, name, Json::object({{"raw_arguments", call.arguments.toStdString()}}),
                                                        std::nullopt, "Error executing tool: " + error, clock_.now(), false});
            appendToolMessage(messageIdNow(), id, "Error executing tool: " + error);
            failed = true;
        }
    }
    if (!isActive(target.generation)) {
        co_return false;
    }
    if (submitted) {
        chatStore_.finalizeAssistantMessage(
            target.messageId, submitted->text, currentStreamingReasoning_.get(),
            Json::object({{"structuredOutput", submitted->structuredOutput}}));
        clearStreamingTexts(false);
        co_return false;
    }
    if (state->bufferedFragments > 0) {
        chatStore_.refreshMessage(target.messageId);
        state->bufferedFragments = 0;
    }
    if (failed) {
        settleToolPlaceholder(target.messageId);
        clearStreamingTexts(false);
        setError(kToolFailure);
        co_return false;
    }
    if (executed) {
        settleToolPlaceholder(target.messageId);
        qCInfo(lcTessary) << "✅ Tool(s) executed, returning true to continue conversation";
        clearStreamingTexts();
        co_return true;
    }
    co_return finalizeAnswer(target, *state);
}

QCoro::Task<ExecutionStore::Continuation> ExecutionStore::executeTool(StreamTarget target, QString toolCallId,
                                                                      Json arguments, QString toolName) {
    QPointer<ExecutionStore> self(this);
    qCInfo(lcTessary).noquote() << "🔧 Executing tool: " + toolName;
    const QString callId = toolCallId.trimmed().isEmpty() ? chatStore_.generateId() : toolCallId;
    std::exception_ptr failure;
    try {
        events_.tool.emitBefore(arguments, toolName);
        ToolExecutorWithDoomLoopDetection::Run run = [self, messageId = target.messageId,
                                                      executionId = target.executionId, toolName, arguments,
                                                      resolution = target.resolution] {
            if (!self) {
                throw framework::Error(QStringLiteral("The conversation was closed"));
            }
            return self->runTool(messageId, executionId, toolName, arguments, resolution);
        };
        const ToolExecutionResult result = co_await doomLoopExecutor_->executeWithDetection(arguments, run, toolName);
        if (!self) {
            co_return Continuation::superseded;
        }
        if (isSuperseded(target.generation)) {
            qCInfo(lcTessary).noquote() << QStringLiteral("Generation #%1 was superseded; the result of %2 is dropped")
                                               .arg(target.generation)
                                               .arg(toolName);
            co_return Continuation::superseded;
        }
        const bool isError = result.isError();
        qCDebug(lcTessary).noquote() << "Tool output: " + result.output.left(200);
        chatStore_.addToolCallRecord(ToolCallRecord{callId, toolName, arguments, result.output,
                                                    isError ? std::optional<QString>(result.output) : std::nullopt,
                                                    clock_.now(), !isError});
        Json metadata = result.metadata.toJson();
        metadata["toolName"] = toolName.toStdString();
        metadata["toolTitle"] = result.title.toStdString();
        appendToolMessage(chatStore_.generateId(), callId, formatToolOutput(toolName, result.output),
                          std::move(metadata));
        if (toolMetadataListener_) {
            toolMetadataListener_(toolName, result.metadata);
        }
        if (!isError && toolName == u"skill") {
            activateSkillOutputContract(result.metadata);
        }
        events_.tool.emitAfter(ToolEventExecutionResult{!isError}, toolName);
        if (!isError) {
            const auto extra = result.metadata.extra.find("continueConversation");
            const bool terminal = extra != result.metadata.extra.end() && extra->is_boolean() && !extra->get<bool>();
            co_return terminal ? Continuation::terminal : Continuation::continueConversation;
        }
        if (result.errorContinuation() == ToolErrorContinuation::haltConversation) {
            co_return Continuation::failed;
        }
        qCInfo(lcTessary).noquote() << "↩️ Recoverable tool error returned to model: " + toolName;
        co_return Continuation::continueConversation;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return Continuation::superseded;
    }
    const QString error = framework::describeError(failure);
    qCWarning(lcTessary) << "❌ Tool execution failed";
    try {
        events_.tool.emitError(error, toolName);
    } catch (...) {
        framework::reportUncaughtError(std::current_exception(), QStringLiteral("the tool error event"));
    }
    if (isSuperseded(target.generation)) {
        co_return Continuation::superseded;
    }
    chatStore_.addToolCallRecord(ToolCallRecord{callId, toolName, arguments, std::nullopt, error, clock_.now(), false});
    appendToolMessage(chatStore_.generateId(), callId, QStringLiteral("Tool %1 failed: %2").arg(toolName, error),
                      Json::object({{"error", true}, {"toolName", toolName.toStdString()}, {"toolTitle", "工具执行未完成"}}));
    co_return Continuation::failed;
}

QCoro::Task<ToolExecutionResult> ExecutionStore::runTool(
    QString messageId, QString executionId, QString toolName, Json arguments,
    std::shared_ptr<const ScenarioResolution> resolution) {
    ToolContext context;
    context.sessionId = QStringLiteral("session-%1").arg(clock_.nowMs());
    context.messageId = messageId;
    context.agent = QStringLiteral("claude");
    context.toolName = toolName;
    context.extra = resolution ? resolution->toContextMap() : Json::object();
    context.extra["executionId"] = executionId.toStdString();
    context.messages = Json::array();
    for (const ChatMessage& message : chatStore_.messages().get()) {
        context.messages.push_back(
            Json::object({{"role", message.role.toStdString()}, {"content", message.content.toStdString()}}));
    }
    // The one way a model's call runs: the manager applies the denial rules and the permission
    // check.
    co_return co_await toolManager_.executeTool(std::move(toolName), std::move(arguments), std::move(context));
}

std::optional<AgenticAgent> ExecutionStore::agentForTurn(const QString& text) {
    std::optional<AgenticAgent> agent;
    if (agentStore_) {
        agent = agentStore_->selectAgentForInput(text);
        if (agentStore_->isAutoMode().get()) {
            qCInfo(lcTessary).noquote() << QStringLiteral("🤖 Auto mode: Using %1 agent")
                                               .arg(agent ? agent->name : QStringLiteral("default"));
        }
    }
    // The answering agent's own rules hold for the whole turn; another agent's never linger.
    toolManager_.setAgentPermission(agent ? agent->permission : std::nullopt);
    return agent;
}

std::shared_ptr<const ScenarioResolution> ExecutionStore::scenarioForTurn() {
    std::shared_ptr<const ScenarioResolution> resolution;
    if (agentStore_) {
        if (std::optional<ScenarioResolution> effective = agentStore_->effectiveScenarioResolution()) {
            resolution = std::make_shared<const ScenarioResolution>(std::move(*effective));
        }
    }
    toolManager_.setScenarioResolution(resolution.get());
    return resolution;
}

int ExecutionStore::stepsFor(const std::optional<AgenticAgent>& agent) const {
    const qint64 steps = agent && agent->steps && *agent->steps > 0 ? *agent->steps : qint64(defaultSteps_);
    return int(std::clamp<qint64>(steps, 1, std::numeric_limits<int>::max()));
}

Json ExecutionStore::toolsForAgent(const AgenticAgent* agent) const {
    std::optional<QStringList> allowed;
    bool withoutSkills = false;
    if (agent) {
        allowed = agent->tools;
        // An agent still asking its questions must not load skills yet.
        const auto stage = agent->options.find("inquiryStage");
        withoutSkills = stage != agent->options.end() && *stage == "inquiry";
    }
    Json functions = Json::array();
    for (const auto& tool : toolManager_.getToolsForAgent(allowed)) {
        if (!(withoutSkills && tool->id() == u"skill")) {
            functions.push_back(tool->toOpenAIFunction());
        }
    }
    return functions;
}

std::optional<AgenticScenarioOutputContract> ExecutionStore::applyOutputContract(
    const AgenticAgent* agent, const ScenarioResolution* resolution, const QString& providerId,
    QList<Message>& messages, Json& tools, Json& options) const {
    std::optional<AgenticScenarioOutputContract> contract =
        outputContractInForce(skillOutputContract_, resolution, agent);
    const QString formatName = resolution ? resolution->scenario.scenarioId
                               : agent    ? agent->id
                                          : QStringLiteral("structured_output");
    StructuredOutputRequest request =
        structuredOutputRequest(contract, skillOutputContract_.has_value(), providerId, formatName);
    if (request.submitTool) {
        tools.push_back(std::move(*request.submitTool));
    }
    if (!request.instruction.isEmpty()) {
        messages = withSystemText(std::move(messages), request.instruction);
    }
    if (request.toolChoice) {
        options["tool_choice"] = std::move(*request.toolChoice);
    }
    if (request.responseFormat) {
        options["response_format"] = std::move(*request.responseFormat);
    }
    return contract;
}

std::optional<StructuredOutputOutcome> ExecutionStore::checkStructuredOutput(const StreamTarget& target,
                                                                             const QString& rawText,
                                                                             const QDateTime& startedAt) {
    StructuredOutputAnswer answer;
    answer.contract = target.contract ? &*target.contract : nullptr;
    answer.resolution = target.resolution.get();
    answer.agentId = target.agentId;
    answer.providerId = target.providerId;
    answer.modelId = target.modelId;
    answer.rawText = rawText;
    answer.processedAt = clock_.now();
    std::optional<StructuredOutputOutcome> outcome = resolveStructuredOutput(answer, *schemaLoader_);
    if (!outcome) {
        return outcome;
    }
    if (outcome->completed) {
        qCInfo(lcTessary).noquote() << "✅ Structured output completed for message " + target.messageId;
        events_.workflow.emitStructuredOutputCompleted(target.messageId, outcome->structuredOutput,
                                                       outcome->scenarioId, startedAt);
    } else {
        qCWarning(lcTessary).noquote()
            << QStringLiteral("⚠️ Structured output failed the check (%1 errors) for message %2")
                   .arg(outcome->errors.size())
                   .arg(target.messageId);
        events_.workflow.emitStructuredOutputValidationFailed(outcome->errors, target.messageId,
                                                              outcome->scenarioId, startedAt);
    }
    return outcome;
}

void ExecutionStore::activateSkillOutputContract(const ToolMetadata& metadata) {
    const auto value = metadata.extra.find("skillOutputContract");
    if (value == metadata.extra.end() || !value->is_object()) {
        return;
    }
    try {
        skillOutputContract_ = AgenticScenarioOutputContract::fromJson(*value);
    } catch (const framework::JsonError&) {
        qCWarning(lcTessary).noquote() << "Ignoring a skill output contract that cannot be read: " +
                                              framework::describeError(std::current_exception());
        return;
    }
    qCInfo(lcTessary).noquote() << "📎 Skill output contract activated: " +
                                       skillOutputContract_->schemaId.value_or(QStringLiteral("null"));
}

void ExecutionStore::stopGeneration() {
    if (!isTyping_.get()) {
        return;
    }
    qCInfo(lcTessary) << "🛑 Stopping message generation...";
    stopRequested_ = true;
    activeGenerationId_.reset();
    clearStreamingState();
    if (!currentAssistantMessageId_) {
        chatStore_.removeStreamingMessages();
    } else {
        const std::optional<ChatMessage> message = chatStore_.findMessage(*currentAssistantMessageId_);
        if (message && !message->content.trimmed().isEmpty()) {
            chatStore_.finalizeAssistantMessage(message->id, message->content,
                                                message->reasoningContent.value_or(QString()),
                                                Json::object({{"generationInterrupted", true}}));
        } else {
            chatStore_.removeMessageById(*currentAssistantMessageId_);
            appendAssistantNotice(kInterrupted, Json::object({{"uiOnly", true}, {"generationInterrupted", true}}));
        }
    }
    currentAssistantMessageId_.reset();
    qCInfo(lcTessary) << "✅ Message generation stopped";
}

void ExecutionStore::resetStreamingState() {
    clearStreamingState();
    stopRequested_ = false;
    currentAssistantMessageId_.reset();
    activeGenerationId_.reset();
}

void ExecutionStore::clearDoomLoopHistory() {
    doomLoopExecutor_->clearHistory();
}

QString ExecutionStore::friendlyGenerationError(const QString& raw) {
    const QString lower = raw.toLower();
    if (lower.contains(u"timeout") || lower.contains(u"timed out")) {
        return QStringLiteral("生成超时，可能是网络不稳定。请点击重试。");
    }
    if (lower.contains(u"socketexception") || lower.contains(u"network") || lower.contains(u"connection")) {
        return QStringLiteral("网络连接失败，请检查网络后重试。");
    }
    if (raw.contains(u"429")) {
        return QStringLiteral("请求过于频繁，请稍后重试。");
    }
    if (raw.contains(u"500") || raw.contains(u"502") || raw.contains(u"503")) {
        return QStringLiteral("服务暂时不可用，请稍后重试。");
    }
    if (raw.contains(u"401") || lower.contains(u"invalid api key")) {
        return QStringLiteral("模型配置不可用，请检查后重试。");
    }
    return QStringLiteral("生成失败，请稍后重试。");
}

QString ExecutionStore::toString() const {
    return QStringLiteral("currentStreamingResponse: %1,\ncurrentStreamingReasoning: %2,\nlatestStreamingDelta: %3,\n"
                          "isTyping: %4,\nroundOutputTokens: %5,\nroundInputTokens: %6\n    ")
        .arg(currentStreamingResponse_.get(), currentStreamingReasoning_.get(), latestStreamingDelta_.get(),
             isTyping_.get() ? QStringLiteral("true") : QStringLiteral("false"))
        .arg(roundOutputTokens_.get())
        .arg(roundInputTokens_.get());
}

}  // namespace qd::tessary
