#include "testing/llm_peer.h"

#include "framework/core/json_parse.h"

#include <gtest/gtest.h>

namespace qd::test {

using framework::Json;

namespace {

RestReply openAIError(int status, const char* message, const char* type, const char* code) {
    return RestReply::json(status, Json{{"error", {{"message", message}, {"type", type}, {"code", code}}}});
}

RestReply anthropicError(int status, const char* type, const char* message) {
    return RestReply::json(status,
                           Json{{"type", "error"}, {"error", {{"type", type}, {"message", message}}}});
}

bool isJson(const QByteArray& body) {
    return !framework::parseJson(QByteArrayView(body)).is_discarded();
}

}  // namespace

LlmPeer::LlmPeer(Api api, QString apiKey, QString basePath) : api_(api), apiKey_(std::move(apiKey)) {
    if (api_ == Api::Anthropic) {
        gateway_.setBasePath(QString());
        path_ = QStringLiteral("/v1/messages");
    } else {
        gateway_.setBasePath(basePath);
        path_ = QStringLiteral("/chat/completions");
    }
    gateway_.on(path_, RestReply::handler([this](const HttpRequest& request) { return answer(request); }));
}

QString LlmPeer::baseUrl() const {
    return api_ == Api::Anthropic ? gateway_.origin() : gateway_.baseUrl();
}

void LlmPeer::replies(const QList<RestReply>& replies) {
    replies_ = replies;
    next_ = 0;
}

QList<HttpRequest> LlmPeer::requests() const {
    return gateway_.requests(path_);
}

HttpRequest LlmPeer::lastRequest() const {
    const QList<HttpRequest> all = requests();
    EXPECT_FALSE(all.isEmpty()) << "no request reached " << path_.toStdString();
    return all.isEmpty() ? HttpRequest{} : all.last();
}

RestReply LlmPeer::answer(const HttpRequest& request) {
    if (api_ == Api::Anthropic) {
        if (request.header("x-api-key") != apiKey_.toUtf8() || apiKey_.isEmpty()) {
            return anthropicError(401, "authentication_error", "invalid x-api-key");
        }
        if (request.header("anthropic-version") != kAnthropicVersion) {
            return anthropicError(400, "invalid_request_error", "anthropic-version: header is required");
        }
        if (!isJson(request.body)) {
            return anthropicError(400, "invalid_request_error", "the request body is not valid JSON");
        }
    } else {
        if (!apiKey_.isEmpty() && request.header("authorization") != "Bearer " + apiKey_.toUtf8()) {
            return openAIError(401, "Incorrect API key provided", "invalid_request_error", "invalid_api_key");
        }
        if (!isJson(request.body)) {
            return openAIError(400, "We could not parse the JSON body of your request.",
                               "invalid_request_error", "invalid_json");
        }
    }
    if (replies_.isEmpty()) {
        return RestReply::json(500, Json{{"error", {{"message", "no reply scripted"}}}});
    }
    const RestReply reply = replies_[std::min(next_, replies_.size() - 1)];
    ++next_;
    return reply;
}

QByteArray LlmPeer::events(const QList<Json>& chunks, bool done) {
    QByteArray body;
    for (const Json& chunk : chunks) {
        body += "data: " + QByteArray::fromStdString(chunk.dump()) + "\n\n";
    }
    if (done) {
        body += "data: [DONE]\n\n";
    }
    return body;
}

RestReply LlmPeer::eventStream(const QByteArray& body, const QList<int>& sizes, int pauseMs) {
    return RestReply::streamed(200, RestReply::cut(body, sizes), pauseMs, "text/event-stream");
}

RestReply LlmPeer::endlessLine(int pieceBytes, int pieces, int pauseMs) {
    QList<QByteArray> chunks{"data: "};
    const QByteArray piece(pieceBytes, 'a');
    for (int i = 0; i < pieces; ++i) {
        chunks.append(piece);
    }
    return RestReply::streamed(200, chunks, pauseMs, "text/event-stream").droppingAfterBody();
}

namespace {

Json choiceChunk(Json delta, Json finishReason = nullptr) {
    return Json{{"id", "chatcmpl-scripted"},
                {"object", "chat.completion.chunk"},
                {"choices", Json::array({Json{{"index", 0}, {"delta", std::move(delta)}, {"finish_reason", finishReason}}})}};
}

}  // namespace

Json LlmPeer::contentChunk(const QString& text) {
    return choiceChunk(Json{{"content", text.toStdString()}});
}

Json LlmPeer::reasoningChunk(const QString& text) {
    return choiceChunk(Json{{"reasoning_content", text.toStdString()}});
}

Json LlmPeer::toolCallChunk(std::optional<int> index, std::optional<QString> id, std::optional<QString> name,
                            std::optional<QString> arguments) {
    Json call = Json::object();
    if (index) {
        call["index"] = *index;
    }
    if (id) {
        call["id"] = id->toStdString();
        call["type"] = "function";
    }
    call["function"] = Json::object();
    if (name) {
        call["function"]["name"] = name->toStdString();
    }
    if (arguments) {
        call["function"]["arguments"] = arguments->toStdString();
    }
    return choiceChunk(Json{{"tool_calls", Json::array({std::move(call)})}});
}

Json LlmPeer::finishChunk(const QString& reason) {
    return choiceChunk(Json::object(), reason.toStdString());
}

Json LlmPeer::usageChunk(int promptTokens, int completionTokens) {
    return Json{{"id", "chatcmpl-scripted"},
                {"object", "chat.completion.chunk"},
                {"usage", {{"prompt_tokens", promptTokens}, {"completion_tokens", completionTokens}}}};
}

RestReply LlmPeer::chunkStream(const QList<Json>& chunks, int pauseMs, bool done) {
    QList<QByteArray> pieces;
    for (const Json& chunk : chunks) {
        pieces.append("data: " + QByteArray::fromStdString(chunk.dump()) + "\n\n");
    }
    if (done) {
        pieces.append("data: [DONE]\n\n");
    }
    return RestReply::streamed(200, pieces, pauseMs, "text/event-stream");
}

}  // namespace qd::test
