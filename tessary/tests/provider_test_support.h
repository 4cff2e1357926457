#pragma once

#include "framework/core/errors.h"
#include "tessary/core/provider/chat_stream.h"
#include "tessary/core/provider/models/message.h"
#include "tessary/core/provider/provider_errors.h"

#include "testing/run_task.h"

#include <gtest/gtest.h>

#include <vector>

// Helpers shared by the provider tests: a conversation with every kind of part, stream
// collection and the text a failed call reports.

namespace qd::tessary::testsupport {

using framework::Json;

inline Message make(MessageRole role, QList<ContentPart> parts) {
    Message message;
    message.role = role;
    message.content = std::move(parts);
    return message;
}

// A system prompt, a user turn, an assistant turn with text and a tool call, a tool turn with two
// results, a user turn with text and an image.
inline QList<Message> conversation() {
    return {Message::system(QStringLiteral("Be brief.")), Message::text(QStringLiteral("Hi")),
            make(MessageRole::assistant, {TextContent{QStringLiteral("Let me look.")},
                                          ToolCallContent{QStringLiteral("call_1"), QStringLiteral("search"),
                                                          Json::parse(R"({"q":"sleep"})")}}),
            make(MessageRole::tool,
                 {ToolResultContent{QStringLiteral("call_1"), "found", std::nullopt},
                  ToolResultContent{QStringLiteral("call_2"), Json::parse(R"({"n":2})"), std::nullopt}}),
            make(MessageRole::user,
                 {TextContent{QStringLiteral("What is this?")},
                  ImageContent{QStringLiteral("data:image/png;base64,AAAA"), QStringLiteral("image/png")}})};
}

// A tool in the OpenAI function form, as the agent loop passes it.
inline Json searchTool() {
    return Json::parse(R"({"type":"function","function":{"name":"search","description":"Find notes",
        "parameters":{"type":"object","properties":{"q":{"type":"string"}}}}})");
}

inline QCoro::Task<std::vector<Json>> collect(ChunkStream stream) {
    std::vector<Json> chunks;
    for (auto it = co_await stream.begin(); it != stream.end(); co_await ++it) {
        chunks.push_back(*it);
    }
    co_return chunks;
}

// What a stream delivered before it ended, and how it ended.
struct StreamOutcome {
    std::vector<Json> chunks;
    QString failure;      // empty when the stream ended normally
    bool mapped = false;  // the failure was a ProviderException
};

inline QCoro::Task<StreamOutcome> drain(ChunkStream stream) {
    StreamOutcome outcome;
    try {
        for (auto it = co_await stream.begin(); it != stream.end(); co_await ++it) {
            outcome.chunks.push_back(*it);
        }
    } catch (const ProviderException& error) {
        outcome.failure = error.message();
        outcome.mapped = true;
    } catch (const framework::Error& error) {
        outcome.failure = error.message();
    }
    co_return outcome;
}

// The message of the failure a task ends with; fails the test when it succeeds.
template <class T>
QString failureText(QCoro::Task<T> task) {
    try {
        test::runTask(std::move(task));
    } catch (const framework::Error& error) {
        return error.message();
    }
    ADD_FAILURE() << "the call did not fail";
    return QString();
}

}  // namespace qd::tessary::testsupport
