#include "tessary/core/agent/agent_executor.h"

#include "framework/core/clock.h"
#include "framework/core/locator.h"
#include "framework/core/uncaught_error.h"
#include "tessary/core/agent/builtin/builtin_agents.h"
#include "tessary/core/agent/models/agent.h"
#include "tessary/core/eventbus/agent_events.h"
#include "tessary/core/eventbus/event_stream_manager.h"
#include "tessary/core/logging.h"
#include "tessary/core/output/output_contract.h"
#include "tessary/core/output/output_envelope_parser.h"
#include "tessary/core/output/structured_output_parser.h"
#include "tessary/core/output/structured_output_validator.h"
#include "tessary/core/provider/models/chat_completion.h"
#include "tessary/core/provider/provider_manager.h"
#include "tessary/core/tool/tool_context.h"
#include "tessary/core/tool/tool_definition.h"
#include "tessary/core/tool/tool_execution_result.h"
#include "tessary/core/tool/tool_manager.h"
#include "tessary/stores/chat_message.h"
#include "tessary/stores/provider_store.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QUuid>

#include <cmath>

namespace qd::tessary {

using framework::Json;

namespace {

QString newUuid() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

Json jsonText(const QString& text) {
    return text.toStdString();
}

Json jsonList(const QStringList& list) {
    Json array = Json::array();
    for (const QString& item : list) {
        array.push_back(item.toStdString());
    }
    return array;
}

Json optionalText(const std::optional<QString>& text) {
    return text ? jsonText(*text) : Json();
}

}  // namespace

AgentExecutor::AgentExecutor(std::shared_ptr<ProviderManager> providerManager, ToolManager& toolManager,
                             std::shared_ptr<ProviderStore> providerStore, EventStreamManager* events)
    : providerManager_(std::move(providerManager)),
      toolManager_(toolManager),
      providerStore_(std::move(providerStore)),
      events_(events ? *events : EventStreamManager::instance()) {}

bool AgentExecutor::isShortModelName(const QString& name) {
    static const QStringList kAliases{"sonnet", "opus", "haiku", "default"};
    return kAliases.contains(name.toLower());
}

std::pair<QString, QString> AgentExecutor::resolveModel(const QString& name) const {
    const auto fallback = std::pair(QString::fromLatin1(kDefaultProvider), QString::fromLatin1(kDefaultModel));
    if (isShortModelName(name)) {
        try {
            std::shared_ptr<ProviderStore> store = providerStore_;
            if (!store) {
                store = framework::Locator::instance().get<ProviderStore>();
            }
            if (const std::optional<Model> current = store->currentModel().get()) {
                qCInfo(lcTessary).noquote() << "Using current model from ProviderStore: " + current->providerID + u'/' +
                                                   current->id;
                return {current->providerID, current->id};
            }
            qCWarning(lcTessary) << "No current model in ProviderStore, using default: volcengine/ep-20251216155030-ghp2f";
        } catch (...) {
            qCWarning(lcTessary) << "Failed to get ProviderStore, using default: volcengine/ep-20251216155030-ghp2f";
        }
        return fallback;
    }
    const QStringList pieces = name.split(u'/');
    if (pieces.size() >= 2) {
        return {pieces[0], pieces[1]};
    }
    return {fallback.first, name};
}

std::optional<QString> AgentExecutor::buildSystemPrompt(const AgenticAgent& agent,
                                                        const std::optional<AgenticScenarioOutputContract>& contract) {
    QStringList pieces;
    if (!agent.systemPrompt.isEmpty()) {
        pieces.append(agent.systemPrompt);
    }
    if (agent.tools.contains(QStringLiteral("write_file"))) {
        pieces.append(dataSourceCitationRules());
    }
    if (contract) {
        const QString instruction = toSystemInstruction(*contract);
        if (!instruction.isEmpty()) {
            pieces.append(instruction);
        }
    }
    return pieces.isEmpty() ? std::nullopt : std::optional(pieces.join(u'\n'));
}

Json AgentExecutor::parseStructuredOutput(const QString& text, const AgenticScenarioOutputContract& contract) {
    const StructuredOutputParseResult parsed = StructuredOutputParser::parse(text, contract.strict);
    Json map = Json::object();
    map["status"] = "validation_failed";
    map["rawText"] = jsonText(text);
    map["normalizedText"] = jsonText(parsed.normalizedText);
    const auto finish = [&](const QStringList& errors, const QStringList& warnings) {
        map["errors"] = jsonList(errors);
        map["warnings"] = jsonList(warnings);
        map["schemaId"] = optionalText(contract.schemaId);
        map["eventName"] = optionalText(contract.eventName);
        return map;
    };
    if (!parsed.parsedSuccessfully || !parsed.parsedData) {
        return finish(parsed.errors, parsed.warnings);
    }
    const Json& data = *parsed.parsedData;
    map["parsedData"] = data;
    const StructuredOutputValidationResult validation =
        StructuredOutputValidator::validate(data, contract.jsonSchema.value_or(Json()));
    if (!validation.validatedSuccessfully) {
        return finish(validation.errors, parsed.warnings);
    }
    QStringList warnings = parsed.warnings;
    std::optional<Json> envelope;
    if (data.is_object() && data.contains("blocks")) {
        const OutputEnvelopeParseResult result = OutputEnvelopeParser::parse(data);
        if (!result.envelopeParsedSuccessfully || !result.envelope) {
            return finish(result.errors, warnings + result.blockParseWarnings);
        }
        envelope = result.envelope->toJson();
        warnings += result.blockParseWarnings;
    }
    Json completed = Json::object();
    completed["status"] = "completed";
    completed["rawText"] = map["rawText"];
    completed["normalizedText"] = map["normalizedText"];
    completed["parsedData"] = data;
    if (envelope) {
        completed["envelope"] = *envelope;
    }
    completed["warnings"] = jsonList(warnings);
    completed["schemaId"] = optionalText(contract.schemaId);
    completed["eventName"] = optionalText(contract.eventName);
    completed["renderPolicy"] = jsonText(scenarioRenderPolicyName(contract.renderPolicy));
    completed["displayContent"] = (envelope ? *envelope : data).dump();
    return completed;
}

QCoro::Task<AgentResult> AgentExecutor::execute(AgenticAgent agent, QString prompt, Options options) {
    QElapsedTimer stopwatch;
    stopwatch.start();
    const QString traceId = options.traceId.value_or(newUuid());
    const QString executionId = newUuid();
    toolManager_.beginExecution(executionId);
    qCInfo(lcTessary).noquote() << "Executing agent: " + agent.name + " (traceId: " + traceId + u')';
    events_.agent.emitStart(agent.id, agent.name, prompt, traceId);
    toolManager_.updateActiveAgent(agent.id);
    const auto elapsed = [&] { return std::chrono::microseconds(stopwatch.nsecsElapsed() / 1000); };
    const auto close = [&] {
        toolManager_.endExecution(executionId);
        toolManager_.updateActiveAgent(std::nullopt);
    };
    std::exception_ptr failure;
    try {
        const auto [providerId, modelId] = resolveModel(options.model.value_or(agent.model));
        QList<Message> conversation{Message::text(prompt)};
        Json tools = Json::array();
        for (const auto& tool : toolManager_.getToolsForAgent(agent.tools)) {
            tools.push_back(tool->toOpenAIFunction());
        }
        const std::optional<AgenticScenarioOutputContract> contract =
            options.outputContract ? std::optional(*options.outputContract) : agent.outputContract;
        QList<ToolCallRecord> records;
        int iteration = 0;
        std::optional<QString> finalText;
        bool reachedCap = true;
        while (iteration < kMaxIterations) {
            ++iteration;
            if (options.onProgress) {
                options.onProgress(QStringLiteral("正在检索患者资料（第 %1/%2 轮）…").arg(iteration).arg(kMaxIterations));
            }
            qCInfo(lcTessary).noquote() << QStringLiteral("🔄 Agent iteration %1/%2").arg(iteration).arg(kMaxIterations);
            AgentStepEvent step;
            step.agentId = agent.id;
            step.step = QStringLiteral("iteration");
            step.progress = int(std::lround(double(iteration) / kMaxIterations * 100));
            events_.bus().emitEvent(std::move(step));

            const std::optional<QString> systemPrompt = buildSystemPrompt(agent, contract);
            std::optional<Json> responseFormat;
            if (providerId.toLower() != u"anthropic" && contract) {
                responseFormat = toResponseFormat(*contract, agent.id);
            }
            Json requestOptions = Json::object();
            requestOptions["timeout"] = kTimeoutMs;
            requestOptions["traceId"] = jsonText(traceId);
            if (responseFormat) {
                requestOptions["response_format"] = *responseFormat;
            }
            if (!tools.empty()) {
                requestOptions["tools"] = tools;
            }
            if (options.maxTokens) {
                requestOptions["max_tokens"] = *options.maxTokens;
            }
            if (agent.temperature) {
                requestOptions["temperature"] = *agent.temperature;
            }
            QList<Message> request;
            if (systemPrompt) {
                request.append(Message::system(*systemPrompt));
            }
            request.append(conversation);
            const ChatCompletionResponse response =
                co_await providerManager_->chatCompletions(std::move(request), modelId, requestOptions, providerId);
            if (response.messages.isEmpty()) {
                qCWarning(lcTessary) << "No assistant message in response";
                reachedCap = false;
                break;
            }
            const Message assistant = response.messages.first();
            conversation.append(assistant);
            QList<ToolCallContent> calls;
            for (const ContentPart& part : assistant.content) {
                if (const auto* call = std::get_if<ToolCallContent>(&part)) {
                    calls.append(*call);
                }
            }
            if (calls.isEmpty()) {
                finalText = assistant.text();
                qCInfo(lcTessary) << "✅ Agent completed without tool calls";
                reachedCap = false;
                break;
            }
            qCInfo(lcTessary).noquote() << QStringLiteral("🔧 Agent requested %1 tool call(s)").arg(calls.size());
            for (const ToolCallContent& call : calls) {
                if (options.onProgress) {
                    options.onProgress(QStringLiteral("正在调用工具：") + call.name);
                }
                qCInfo(lcTessary).noquote() << "  🔨 Executing tool: " + call.name;
                events_.tool.emitBefore(call.arguments, call.name, call.id);
                ToolContext context;
                context.sessionId = QStringLiteral("subagent_") + agent.id;
                context.messageId = QStringLiteral("msg_%1").arg(QDateTime::currentMSecsSinceEpoch());
                context.agent = agent.id;
                context.toolName = call.name;
                context.extra["executionId"] = jsonText(executionId);
                context.vfsContext = options.vfsContext;
                ToolCallRecord record;
                record.id = call.id;
                record.toolName = call.name;
                record.input = call.arguments;
                record.timestamp = QDateTime::currentDateTime();
                ToolResultContent result;
                result.toolCallId = call.id;
                try {
                    const ToolExecutionResult outcome =
                        co_await toolManager_.executeTool(call.name, call.arguments, std::move(context));
                    qCInfo(lcTessary).noquote() << "  ✅ Tool " + call.name + " completed";
                    const bool failed = outcome.isError();
                    events_.tool.emitAfter(ToolEventExecutionResult{!failed}, call.name, call.id);
                    record.output = outcome.output;
                    if (failed) {
                        record.error = outcome.output;
                    }
                    record.isSuccess = !failed;
                    result.content = jsonText(outcome.output);
                } catch (...) {
                    const QString text = framework::describeError(std::current_exception());
                    qCCritical(lcTessary).noquote() << "  ❌ Tool " + call.name + " failed: " + text;
                    events_.tool.emitError(text, call.name, call.id);
                    record.error = text;
                    record.isSuccess = false;
                    result.content = jsonText(QStringLiteral("Error: ") + text);
                }
                records.append(std::move(record));
                Message toolMessage;
                toolMessage.role = MessageRole::tool;
                toolMessage.content = {std::move(result)};
                conversation.append(std::move(toolMessage));
            }
        }
        if (!finalText) {
            for (auto it = conversation.crbegin(); it != conversation.crend(); ++it) {
                if (it->role == MessageRole::assistant) {
                    finalText = it->text();
                    break;
                }
            }
        }
        std::optional<Json> structured;
        if (contract && finalText) {
            structured = parseStructuredOutput(*finalText, *contract);
        }
        bool success = !structured || (*structured)["status"] == "completed";
        std::optional<QString> error;
        if (structured && !success) {
            QStringList errors;
            for (const Json& item : (*structured)["errors"]) {
                errors.append(QString::fromStdString(item.is_string() ? item.get<std::string>() : item.dump()));
            }
            error = QStringLiteral("Structured output validation failed: ") + errors.join(QStringLiteral("; "));
        }
        // A run cut off by the iteration cap has not finished its task: it reports that as a
        // failure and keeps the last text it had.
        if (reachedCap && success) {
            success = false;
            error = QStringLiteral("Agent stopped after reaching the limit of %1 iterations without a final answer")
                        .arg(kMaxIterations);
        }
        QString content = finalText.value_or(QStringLiteral("(no output)"));
        if (structured && structured->contains("displayContent") && (*structured)["displayContent"].is_string()) {
            content = QString::fromStdString((*structured)["displayContent"].get<std::string>());
        }
        AgentResult result(agent.id, agent.name, elapsed(), error, success, content, structured);
        Json data = Json::object();
        data["duration"] = qint64(stopwatch.elapsed());
        data["iterations"] = iteration;
        data["tool_calls"] = records.size();
        if (structured) {
            data["structuredOutput"] = *structured;
        }
        events_.agent.emitComplete(agent.id, agent.name, AgentResultData{result.success, result.content, data});
        close();
        co_return result;
    } catch (...) {
        failure = std::current_exception();
    }
    const QString text = framework::describeError(failure);
    qCCritical(lcTessary).noquote() << "Agent execution failed: " + agent.name + " — " + text;
    AgentResult result(agent.id, agent.name, elapsed(), text, false);
    try {
        events_.agent.emitError(agent.id, text);
    } catch (...) {
        close();
        throw;
    }
    close();
    co_return result;
}

}  // namespace qd::tessary
