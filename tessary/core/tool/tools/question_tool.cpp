#include "tessary/core/tool/tools/question_tool.h"

#include "framework/core/uncaught_error.h"
#include "tessary/core/logging.h"
#include "tessary/core/tool/tool_context.h"
#include "tessary/core/tool/tool_execution_result.h"

namespace qd::tessary {

using framework::Json;

QString QuestionTool::description() const {
    return QStringLiteral(
        "Ask the user a question and get their input. Use this when you need clarification on requirements, need to "
        "make a decision that depends on user preference, or need to resolve ambiguity before proceeding. The tool "
        "will prompt the user and return their response.");
}

Json QuestionTool::inputSchema() const {
    Json properties = Json::object();
    properties["question"] = {{"type", "string"}, {"description", "The question to ask the user"}};
    properties["default"] = {{"type", "string"}, {"description", "Optional default value if the user just presses Enter"}};
    properties["options"] = {{"type", "array"},
                             {"items", {{"type", "string"}}},
                             {"description", "Optional list of predefined options for the user to choose from"}};
    properties["allow_multiple"] = {
        {"type", "boolean"}, {"description", "If options are provided, allow selecting multiple options (default: false)"}};
    Json schema = Json::object();
    schema["type"] = "object";
    schema["properties"] = properties;
    schema["required"] = Json::array({"question"});
    return schema;
}

bool QuestionTool::validateParameters(const Json& params) const {
    if (!params.is_object() || !params.contains("question") || !params["question"].is_string() ||
        QString::fromStdString(params["question"].get<std::string>()).trimmed().isEmpty()) {
        return false;
    }
    if (params.contains("options")) {
        const Json& options = params["options"];
        if (!options.is_array() || options.empty()) {
            return false;
        }
        return std::all_of(options.begin(), options.end(), [](const Json& item) { return item.is_string(); });
    }
    return true;
}

QString QuestionTool::formatAnswer(const QString& question, const QString& answer,
                                   const std::optional<QStringList>& options) {
    QString text = QStringLiteral("# Question\n\n") + question + QStringLiteral("\n\n# Answer\n\n") + answer +
                   QStringLiteral("\n\n");
    if (options && !options->isEmpty()) {
        text += QStringLiteral("\n*(User selected from predefined options)*\n");
    }
    return text.trimmed();
}

QCoro::Task<ToolExecutionResult> QuestionTool::execute(Json params, ToolContext context) {
    Q_UNUSED(context);
    qCInfo(lcTessary) << "❓ Executing Question";
    if (!askUser_) {
        qCWarning(lcTessary) << "⛔ Question tool not configured with askUser callback";
        ToolMetadata metadata;
        metadata.extra["error"] = "not_configured";
        co_return ToolExecutionResult::success(
            QStringLiteral("Question tool is not properly configured. The agent cannot interactively ask questions in "
                           "this context. Please state your question directly to the user instead."),
            QStringLiteral("Question Not Configured"), metadata);
    }
    QString failure;
    try {
        QuestionRequest request;
        request.question = QString::fromStdString(params.at("question").get<std::string>());
        if (params.contains("default") && !params["default"].is_null()) {
            request.defaultAnswer = QString::fromStdString(params["default"].get<std::string>());
        }
        if (params.contains("options") && !params["options"].is_null()) {
            QStringList options;
            for (const Json& item : params["options"]) {
                options.append(QString::fromStdString(item.get<std::string>()));
            }
            request.options = options;
        }
        if (params.contains("allow_multiple") && !params["allow_multiple"].is_null()) {
            request.allowMultiple = params["allow_multiple"].get<bool>();
        }
        const QString question = request.question;
        const std::optional<QStringList> options = request.options;
        const QString answer = co_await askUser_(std::move(request));
        qCInfo(lcTessary) << "✅ Question answered";
        ToolMetadata metadata;
        metadata.extra["question"] = question.toStdString();
        metadata.extra["answer"] = answer.toStdString();
        metadata.extra["has_options"] = options.has_value() && !options->isEmpty();
        co_return ToolExecutionResult::success(formatAnswer(question, answer, options),
                                               QStringLiteral("Question Answered"), metadata);
    } catch (...) {
        failure = framework::describeError(std::current_exception());
    }
    qCCritical(lcTessary).noquote() << "❌ Question failed: " + failure;
    ToolMetadata metadata;
    metadata.extra["error"] = failure.toStdString();
    co_return ToolExecutionResult::success(QStringLiteral("Failed to get answer: ") + failure,
                                           QStringLiteral("Question Failed"), metadata);
}

}  // namespace qd::tessary
