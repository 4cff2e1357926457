#pragma once

#include "tessary/core/provider/models/message.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <tuple>

namespace qd::tessary {

// Token counts of one call.
struct ChatCompletionUsage {
    static constexpr std::string_view recordName = "ChatCompletionUsage";
    qint64 promptTokens = 0;
    qint64 completionTokens = 0;
    qint64 totalTokens = 0;  // as the provider computes it
    qint64 promptCacheReadTokens = 0;
    qint64 promptCacheWriteTokens = 0;

    auto fields() const {
        return std::tuple(record::named("promptTokens", promptTokens),
                          record::named("completionTokens", completionTokens),
                          record::named("totalTokens", totalTokens),
                          record::named("promptCacheReadTokens", promptCacheReadTokens),
                          record::named("promptCacheWriteTokens", promptCacheWriteTokens));
    }
    bool operator==(const ChatCompletionUsage& other) const { return record::sameRecord(*this, other); }
    QString toString() const { return record::debugText(*this); }
};

// The answer of one call that was not streamed.
struct ChatCompletionResponse {
    static constexpr std::string_view recordName = "ChatCompletionResponse";
    QString id;               // the provider's response id; empty when it sent none
    QString model;            // the model name the provider reported; empty when none
    QList<Message> messages;  // exactly one assistant message from every provider
    ChatCompletionUsage usage;
    Json thinking;  // no provider sets it; reasoning travels as thinking parts
    Json extra;     // a map; no provider sets it, so it is written as null

    auto fields() const {
        return std::tuple(record::named("id", id), record::named("model", model),
                          record::named("messages", messages), record::named("usage", usage),
                          record::named("thinking", thinking), record::named("extra", extra));
    }
    bool operator==(const ChatCompletionResponse& other) const { return record::sameRecord(*this, other); }
    QString toString() const { return record::debugText(*this); }
};

}  // namespace qd::tessary
