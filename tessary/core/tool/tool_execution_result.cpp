#include "tessary/core/tool/tool_execution_result.h"

namespace qd::tessary {

using framework::Json;

QString continuationName(ToolErrorContinuation continuation) {
    return continuation == ToolErrorContinuation::haltConversation ? QStringLiteral("haltConversation")
                                                                   : QStringLiteral("returnToModel");
}

Json FileAttachment::toJson() const {
    return Json{{"id", id.toStdString()},
                {"session_id", sessionId.toStdString()},
                {"message_id", messageId.toStdString()},
                {"type", type.toStdString()},
                {"mime", mime.toStdString()},
                {"url", url.toStdString()}};
}

Json ToolMetadata::toJson() const {
    Json json = Json::object();
    if (truncated) {
        json["truncated"] = *truncated;
    }
    if (outputPath) {
        json["outputPath"] = outputPath->toStdString();
    }
    for (const auto& [key, value] : extra.items()) {
        json[key] = value;
    }
    return json;
}

ToolExecutionResult ToolExecutionResult::success(QString output, QString title, ToolMetadata metadata) {
    return ToolExecutionResult{std::move(title), std::move(output), std::move(metadata), std::nullopt};
}

ToolExecutionResult ToolExecutionResult::error(QString output, QString title,
                                               ToolErrorContinuation continuation, ToolMetadata metadata) {
    ToolMetadata marked;
    marked.truncated = metadata.truncated;
    marked.outputPath = metadata.outputPath;
    marked.extra = metadata.extra.is_object() ? metadata.extra : Json::object();
    marked.extra["error"] = true;
    marked.extra["errorContinuation"] = continuationName(continuation).toStdString();
    return ToolExecutionResult{std::move(title), std::move(output), std::move(marked), std::nullopt};
}

bool ToolExecutionResult::isError() const {
    auto it = metadata.extra.find("error");
    return it != metadata.extra.end() && it->is_boolean() && it->get<bool>();
}

ToolErrorContinuation ToolExecutionResult::errorContinuation() const {
    auto it = metadata.extra.find("errorContinuation");
    if (it != metadata.extra.end() && it->is_string() && it->get<std::string>() == "haltConversation") {
        return ToolErrorContinuation::haltConversation;
    }
    return ToolErrorContinuation::returnToModel;
}

Json ToolExecutionResult::toJson() const {
    Json json{
        {"title", title.toStdString()}, {"output", output.toStdString()}, {"metadata", metadata.toJson()}};
    if (attachments) {
        Json list = Json::array();
        for (const FileAttachment& attachment : *attachments) {
            list.push_back(attachment.toJson());
        }
        json["attachments"] = std::move(list);
    }
    return json;
}

}  // namespace qd::tessary
