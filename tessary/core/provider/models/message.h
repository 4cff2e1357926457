#pragma once

#include "framework/core/record.h"
#include "tessary/core/provider/models/record_support.h"

#include <QList>
#include <QString>

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <tuple>
#include <variant>

// The provider-independent conversation: messages made of text, image, tool-call, tool-result
// and thinking parts. Records are values: copy one and assign the fields to change (that is
// the copy with replaced fields); QList members share their storage between copies. Equality is
// deep (JSON maps by entry, whatever the key order) and qHash agrees with it. JSON forms write
// every key, absent values as null; the system never reads these records back.

namespace qd::tessary {

enum class MessageRole { system, user, assistant, tool };

enum class ContentType { text, image, audio, video, pdf, toolCall, toolResult, thinking };

template <>
struct EnumNames<MessageRole> {
    static constexpr std::string_view type = "MessageRole";
    static constexpr std::array<std::string_view, 4> values{"system", "user", "assistant", "tool"};
};

template <>
struct EnumNames<ContentType> {
    static constexpr std::string_view type = "ContentType";
    static constexpr std::array<std::string_view, 8> values{"text", "image",    "audio",      "video",
                                                            "pdf",  "toolCall", "toolResult", "thinking"};
};

// Each record below lists its fields once (fields()): equality, qHash, the debug text and the JSON
// form all follow that list.

struct TextContent {
    static constexpr std::string_view recordName = "TextContent";
    static constexpr ContentType type = ContentType::text;
    QString text;  // may be empty

    auto fields() const { return std::tuple(record::named("type", type), record::named("text", text)); }
    bool operator==(const TextContent& other) const { return record::sameRecord(*this, other); }
    QString toString() const { return record::debugText(*this); }
};

struct ImageContent {
    static constexpr std::string_view recordName = "ImageContent";
    static constexpr ContentType type = ContentType::image;
    // A data URL ("data:<media type>;base64,<payload>") or any other URL text, carried unchanged.
    QString image;
    QString mediaType;

    auto fields() const {
        return std::tuple(record::named("type", type), record::named("image", image),
                          record::named("mediaType", mediaType));
    }
    bool operator==(const ImageContent& other) const { return record::sameRecord(*this, other); }
    QString toString() const { return record::debugText(*this); }
};

// A tool call the model asked for.
struct ToolCallContent {
    static constexpr std::string_view recordName = "ToolCallContent";
    static constexpr ContentType type = ContentType::toolCall;
    QString id;                       // the id the matching tool result refers to
    QString name;                     // the tool's name
    Json arguments = Json::object();  // the decoded call arguments, an object

    auto fields() const {
        return std::tuple(record::named("type", type), record::named("id", id), record::named("name", name),
                          record::named("arguments", arguments));
    }
    bool operator==(const ToolCallContent& other) const { return record::sameRecord(*this, other); }
    QString toString() const { return record::debugText(*this); }
};

// The result of one tool call.
struct ToolResultContent {
    static constexpr std::string_view recordName = "ToolResultContent";
    static constexpr ContentType type = ContentType::toolResult;
    QString toolCallId;  // the `id` of the tool call it answers
    Json content;        // any value, null included
    std::optional<bool> isError;

    auto fields() const {
        return std::tuple(record::named("type", type), record::named("toolCallId", toolCallId),
                          record::named("content", content), record::named("isError", isError));
    }
    bool operator==(const ToolResultContent& other) const { return record::sameRecord(*this, other); }
    QString toString() const { return record::debugText(*this); }
};

// Reasoning text of the model.
struct ThinkingContent {
    static constexpr std::string_view recordName = "ThinkingContent";
    static constexpr ContentType type = ContentType::thinking;
    QString text;
    // The wire field the reasoning came from ("reasoning_content"); absent when not known.
    std::optional<QString> reasoningType;

    auto fields() const {
        return std::tuple(record::named("type", type), record::named("text", text),
                          record::named("reasoningType", reasoningType));
    }
    bool operator==(const ThinkingContent& other) const { return record::sameRecord(*this, other); }
    QString toString() const { return record::debugText(*this); }
};

// One part of a message. Code that handles parts dispatches on the alternative; a part's
// `type` always matches its kind.
using ContentPart =
    std::variant<TextContent, ImageContent, ToolCallContent, ToolResultContent, ThinkingContent>;

ContentType contentTypeOf(const ContentPart& part);
QString toString(const ContentPart& part);
std::size_t qHash(const ContentPart& value, std::size_t seed = 0);

// Found by argument-dependent lookup from the record helpers.
inline QString debugValue(const ContentPart& part) {
    return toString(part);
}

struct Message {
    static constexpr std::string_view recordName = "Message";
    MessageRole role = MessageRole::user;
    QList<ContentPart> content;
    // The record's "system" value: carried and written, never set or read by the system (null).
    Json systemValue;
    // Null (absent) unless a caller sets it; an object when present.
    Json providerOptions;

    // A user message holding exactly one text part.
    static Message text(const QString& text);
    // A system message holding exactly one text part.
    static Message system(const QString& text);

    // The non-empty texts of the text parts, in order, joined with a line feed; absent when
    // there are none. Other parts never contribute.
    std::optional<QString> text() const;

    auto fields() const {
        return std::tuple(record::named("role", role), record::named("content", content),
                          record::named("system", systemValue),
                          record::named("providerOptions", providerOptions));
    }
    bool operator==(const Message& other) const { return record::sameRecord(*this, other); }
    QString toString() const { return record::debugText(*this); }
};

}  // namespace qd::tessary

namespace qd::framework {

// A part writes its own record form, "type" first. Parts are not read back.
template <>
struct JsonCodec<qd::tessary::ContentPart> {
    static void read(const Json& json, qd::tessary::ContentPart& out, const JsonPath& path);
    static Json write(const qd::tessary::ContentPart& part);
};

}  // namespace qd::framework
