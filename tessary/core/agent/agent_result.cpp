#include "tessary/core/agent/agent_result.h"

#include "tessary/core/session/models/session_message.h"

namespace qd::tessary {

using framework::Json;

AgentResult::AgentResult(QString agentId, QString agentName, std::chrono::microseconds executionTime,
                         std::optional<QString> error, bool success, std::optional<QString> content,
                         std::optional<Json> structuredOutput)
    : agentId(std::move(agentId)),
      agentName(std::move(agentName)),
      success(success),
      content(std::move(content)),
      error(std::move(error)),
      executionTime(executionTime),
      structuredOutput(std::move(structuredOutput)),
      timestamp(QDateTime::currentDateTime()) {}

Json AgentResult::toJson() const {
    const auto optionalText = [](const std::optional<QString>& text) {
        return text ? Json(text->toStdString()) : Json(nullptr);
    };
    Json json = Json::object();
    json["agentId"] = agentId.toStdString();
    json["agentName"] = agentName.toStdString();
    json["success"] = success;
    json["output"] = optionalText(content);
    json["error"] = optionalText(error);
    json["executionTimeMs"] =
        std::chrono::duration_cast<std::chrono::milliseconds>(executionTime).count();
    json["references"] = Json::array();
    for (const Json& reference : references) {
        json["references"].push_back(reference);
    }
    json["confidence"] = confidence;
    if (structuredOutput) {
        json["structuredOutput"] = *structuredOutput;
    }
    // Local time without a zone designator.
    json["timestamp"] = toIso8601(timestamp.toLocalTime()).toStdString();
    return json;
}

QString AgentResult::toString() const {
    const QString head = QStringLiteral("AgentResult(agent: %1 (%2), success: ").arg(agentName, agentId);
    if (!success) {
        return head + QStringLiteral("false, error: %1)").arg(error.value_or(QStringLiteral("null")));
    }
    return head + QStringLiteral("true, content: %1..., confidence: %2%)")
                      .arg(content.value_or(QString()).left(50), QString::number(confidence * 100, 'f', 0));
}

}  // namespace qd::tessary
