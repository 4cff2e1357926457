#include "tessary/core/tool/tools/task_tool.h"

#include "framework/core/uncaught_error.h"
#include "tessary/core/agent/agent_executor.h"
#include "tessary/core/agent/agent_registry.h"
#include "tessary/core/agent/agent_result.h"
#include "tessary/core/agent/models/agent.h"
#include "tessary/core/logging.h"
#include "tessary/core/tool/tool_context.h"
#include "tessary/core/tool/tool_execution_result.h"

#include <QDateTime>

namespace qd::tessary {

using framework::Json;

namespace {

std::optional<QString> optionalText(const Json& params, const char* key) {
    if (!params.contains(key) || !params[key].is_string()) {
        return std::nullopt;
    }
    return QString::fromStdString(params[key].get<std::string>());
}

}  // namespace

TaskTool::TaskTool(AgentRegistry& registry, AgentExecutor* executor, std::optional<QString> currentModelId)
    : registry_(registry), executor_(executor), currentModelId_(std::move(currentModelId)) {}

QString TaskTool::description() const {
    QString text = QStringLiteral(
        "Launch a specialized subagent to handle a specific task.\n\nUse this tool when you need to delegate work to "
        "a specialized agent with specific capabilities.\nEach subagent is optimized for particular types of tasks and "
        "has access to specialized tools.\n\nAvailable subagents:\n");
    for (const AgenticAgent& agent : registry_.getSubagents()) {
        const qsizetype dot = agent.description.indexOf(u'.');
        text += QStringLiteral("\n- **") + agent.id + QStringLiteral("**: ") +
                (dot < 0 ? agent.description : agent.description.left(dot)) + u'\n';
    }
    text += QStringLiteral(
        "\nUsage tips:\n- Choose the subagent that best matches the task requirements\n- Provide clear, specific "
        "instructions in the prompt\n- The subagent will work autonomously and return results\n");
    return text;
}

Json TaskTool::inputSchema() const {
    Json ids = Json::array();
    for (const AgenticAgent& agent : registry_.getSubagents()) {
        ids.push_back(agent.id.toStdString());
    }
    Json properties = Json::object();
    properties["subagent_type"] = {
        {"type", "string"}, {"description", "The type of subagent to launch"}, {"enum", ids}};
    properties["prompt"] = {{"type", "string"},
                            {"description",
                             "The task or prompt to send to the subagent. Be specific and provide all necessary context."}};
    properties["model"] = {{"type", "string"},
                           {"description",
                            "Optional model override (e.g., \"sonnet\", \"haiku\"). If not specified, uses the agent's "
                            "default model."},
                           {"enum", Json::array({"sonnet", "haiku", "opus"})}};
    properties["resume"] = {
        {"type", "string"},
        {"description", "Optional agent ID to resume from a previous invocation. Provide the agent ID to continue work."}};
    Json schema = Json::object();
    schema["type"] = "object";
    schema["properties"] = properties;
    schema["required"] = Json::array({"subagent_type", "prompt"});
    return schema;
}

bool TaskTool::validateParameters(const Json& params) const {
    if (!params.is_object()) {
        return false;
    }
    const std::optional<QString> type = optionalText(params, "subagent_type");
    const std::optional<QString> prompt = optionalText(params, "prompt");
    if (!type || type->isEmpty() || !prompt || prompt->isEmpty()) {
        return false;
    }
    const std::optional<AgenticAgent> agent = registry_.getAgent(*type);
    return agent && agent->mode == AgentMode::subagent;
}

QString TaskTool::mockText(const AgenticAgent& agent, const QString& prompt) {
    const QString shown = prompt.size() > 500 ? prompt.left(500) + QStringLiteral("...") : prompt;
    return QStringLiteral("<subagent_result agent=\"") + agent.id + QStringLiteral("\">\n\n**Agent**: ") + agent.name +
           QStringLiteral("\n**Status**: Mock mode (no executor configured)\n\n**Note**: The task tool is configured "
                          "but no AgentExecutor is available.\nTo enable full functionality, provide an AgentExecutor "
                          "when creating the TaskTool.\n\n**Prompt received**:\n") +
           shown + QStringLiteral("\n\n</subagent_result>\n");
}

QString TaskTool::formatResult(const AgenticAgent& agent, const AgentResult& result, qint64 durationMicros) {
    QString text = QStringLiteral("<subagent_result agent=\"") + agent.id + QStringLiteral("\">\n\n**Agent**: ") +
                   agent.name + QStringLiteral("\n**Duration**: %1s\n\n").arg(durationMicros / 1000000);
    if (result.content && !result.content->isEmpty()) {
        text += QStringLiteral("**Result**:\n") + *result.content + u'\n';
    } else {
        text += QStringLiteral("**Result**: (no output)\n");
    }
    if (result.error && !result.error->isEmpty()) {
        text += QStringLiteral("\n**Error**: ") + *result.error + u'\n';
    }
    text += QStringLiteral("\n</subagent_result>\n");
    return text;
}

QCoro::Task<ToolExecutionResult> TaskTool::execute(Json params, ToolContext context) {
    Q_UNUSED(context);
    const QString type = optionalText(params, "subagent_type").value_or(QString());
    const QString prompt = optionalText(params, "prompt").value_or(QString());
    const std::optional<QString> model = optionalText(params, "model");
    const std::optional<QString> effectiveModel = model ? model : currentModelId_;
    const QString rule(40, u'=');
    qCInfo(lcTessary).noquote() << rule;
    qCInfo(lcTessary) << "🚀 Task Tool: Launching subagent";
    qCInfo(lcTessary).noquote() << QStringLiteral("   Type: %1, model: %2, current model: %3, resume: %4, prompt: %5 "
                                                  "characters")
                                       .arg(type, effectiveModel.value_or(QStringLiteral("default")),
                                            currentModelId_.value_or(QStringLiteral("null")),
                                            optionalText(params, "resume").value_or(QStringLiteral("none")))
                                       .arg(prompt.size());
    qCInfo(lcTessary).noquote() << rule;
    if (!validateParameters(params)) {
        co_return ToolExecutionResult::error(
            QStringLiteral("Invalid parameters. Check that subagent_type and prompt are provided."),
            QStringLiteral("Validation Error"));
    }
    const AgenticAgent agent = *registry_.getAgent(type);
    if (!executor_) {
        // Nothing ran: the model must not take the placeholder for the sub-agent's work.
        qCWarning(lcTessary) << "No AgentExecutor configured, returning mock result";
        co_return ToolExecutionResult::error(mockText(agent, prompt), QStringLiteral("Subagent (Mock): ") + agent.name);
    }
    QString failure;
    try {
        const qint64 started = QDateTime::currentMSecsSinceEpoch();
        AgentExecutor::Options options;
        options.model = effectiveModel;
        const AgentResult result = co_await executor_->execute(agent, prompt, std::move(options));
        const qint64 durationMicros = (QDateTime::currentMSecsSinceEpoch() - started) * 1000;
        qCInfo(lcTessary).noquote() << QStringLiteral("✅ Subagent completed: success %1, %2s, %3 characters")
                                           .arg(result.success ? QStringLiteral("true") : QStringLiteral("false"))
                                           .arg(durationMicros / 1000000)
                                           .arg(result.content ? result.content->size() : 0);
        qCInfo(lcTessary).noquote() << rule;
        if (result.success) {
            co_return ToolExecutionResult::success(formatResult(agent, result, durationMicros),
                                                   QStringLiteral("Subagent: ") + agent.name);
        }
        co_return ToolExecutionResult::error(result.error.value_or(QStringLiteral("Unknown error")),
                                             QStringLiteral("Subagent Failed: ") + agent.name);
    } catch (...) {
        failure = framework::describeError(std::current_exception());
    }
    qCCritical(lcTessary).noquote() << "❌ Subagent execution failed: " + failure;
    co_return ToolExecutionResult::error(QStringLiteral("Failed to execute subagent: ") + failure,
                                         QStringLiteral("Execution Error"));
}

}  // namespace qd::tessary
