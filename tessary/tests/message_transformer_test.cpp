#include "tessary/core/provider/transform/message_transformer.h"
#include "tessary/core/provider/transform/parameter_adapter.h"
#include "tessary/core/provider/transform/reasoning_policy.h"

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

using framework::Json;

Message make(MessageRole role, QList<ContentPart> parts) {
    Message message;
    message.role = role;
    message.content = std::move(parts);
    return message;
}

Model modelWith(const QString& providerId, const QString& id, bool image = false, bool video = false) {
    Model model;
    model.id = id;
    model.providerID = providerId;
    model.capabilities.input.text = true;
    model.capabilities.input.image = image;
    model.capabilities.input.video = video;
    model.limit.output = 8192;
    return model;
}

const ImageContent kImage{"data:image/png;base64,QUJD", "image/png"};

ToolCallContent callWithId(const QString& id) {
    return ToolCallContent{id, "read_file", Json{{"path", "a.txt"}}};
}

ToolResultContent resultFor(const QString& id) {
    return ToolResultContent{id, "text", std::nullopt};
}

TEST(MessageTransformer, ReplacesImagesOnlyInUserMessagesOfModelsWithoutImageInput) {
    const Model textOnly = modelWith("aliyun", "qwen-plus");
    const QList<Message> in{make(MessageRole::user, {TextContent{"look"}, kImage}),
                            make(MessageRole::assistant, {kImage})};
    const QList<Message> out = MessageTransformer::transform(in, textOnly);
    ASSERT_EQ(out.size(), 2);
    EXPECT_EQ(out[0],
              make(MessageRole::user,
                   {TextContent{"look"}, TextContent{"ERROR: This model does not support image input."}}));
    EXPECT_EQ(out[1], in[1]);

    const QList<Message> kept = MessageTransformer::transform(in, modelWith("aliyun", "qwen-vl", true));
    EXPECT_EQ(kept, in);
}

TEST(MessageTransformer, KeepsEveryOtherFieldOfARewrittenMessage) {
    Message message = make(MessageRole::user, {kImage});
    message.providerOptions = Json{{"cache", true}};
    const QList<Message> out = MessageTransformer::transform({message}, modelWith("openai", "gpt-4o"));
    ASSERT_EQ(out.size(), 1);
    EXPECT_EQ(out[0].providerOptions, message.providerOptions);
}

TEST(MessageTransformer, RemovesBlankTextAndMessagesLeftEmpty) {
    struct Case {
        const char* name;
        QList<Message> in;
        QList<Message> expected;
    };
    const Case cases[] = {
        {"only blank parts",
         {make(MessageRole::user, {TextContent{""}, TextContent{"  "}, TextContent{"\n"}})},
         {}},
        {"blank text beside a tool call",
         {make(MessageRole::assistant, {TextContent{" "}, callWithId("c1")})},
         {make(MessageRole::assistant, {callWithId("c1")})}},
        {"empty list", {}, {}},
        {"no parts at all", {make(MessageRole::assistant, {})}, {}},
        {"text with spaces around stays whole", {Message::text(" hi ")}, {Message::text(" hi ")}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MessageTransformer::transform(c.in, modelWith("openai", "gpt-4o")), c.expected) << c.name;
    }
}

TEST(MessageTransformer, MistralIdsFollowTheNineCharacterRule) {
    struct Case {
        const char* id;
        const char* expected;
    };
    const Case cases[] = {
        {"call_1234567890abcdef", "call12345"},
        {"tool_1", "tool10000"},
        {"____", "000000000"},
        {"", "000000000"},
        {"ÄbC-9", "bC9000000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MessageTransformer::mistralToolCallId(c.id), QString(c.expected)) << c.id;
    }
}

TEST(MessageTransformer, MistralRuleAppliesByProviderOrModelIdButNeverToAnthropic) {
    const QList<Message> in{make(MessageRole::assistant, {callWithId("call_1")})};
    struct Case {
        const char* provider;
        const char* model;
        bool normalised;
    };
    const Case cases[] = {
        {"mistral", "large", true},           {"openai", "mistral-small", true},
        {"openai", "Mistral-small", false},   {"anthropic", "mistral-small", false},
        {"deepseek", "deepseek-chat", false},
    };
    for (const Case& c : cases) {
        const QList<Message> out = MessageTransformer::transform(in, modelWith(c.provider, c.model));
        const auto& call = std::get<ToolCallContent>(out[0].content[0]);
        EXPECT_EQ(call.id == QStringLiteral("call10000"), c.normalised) << c.provider << " " << c.model;
    }
}

TEST(MessageTransformer, MistralRuleInsertsDoneBetweenAToolResultAndAUserTurn) {
    const Model mistral = modelWith("mistral", "mistral-large");
    const Message call = make(MessageRole::assistant, {callWithId("call_1")});
    const Message result = make(MessageRole::tool, {resultFor("call_1")});
    const Message done = make(MessageRole::assistant, {TextContent{"Done."}});

    const QList<Message> out = MessageTransformer::transform({call, result, Message::text("next")}, mistral);
    ASSERT_EQ(out.size(), 4);
    EXPECT_EQ(std::get<ToolResultContent>(out[1].content[0]).toolCallId, QStringLiteral("call10000"));
    EXPECT_EQ(out[2], done);
    EXPECT_EQ(out[3], Message::text("next"));

    EXPECT_EQ(MessageTransformer::transform({call, result}, mistral).size(), 2) << "result at the end";
    EXPECT_EQ(MessageTransformer::transform({call, result, make(MessageRole::assistant, {TextContent{"ok"}})},
                                            mistral)
                  .size(),
              3)
        << "result followed by an assistant turn";
}

TEST(MessageTransformer, MistralIdsStayOneToOne) {
    // Both ids normalise to "call12345": each result must still point at its own call.
    const QList<Message> in{
        make(MessageRole::assistant, {callWithId("call_12345_a"), callWithId("call_12345_b")}),
        make(MessageRole::tool, {resultFor("call_12345_b"), resultFor("call_12345_a")}),
    };
    const QList<Message> out = MessageTransformer::transform(in, modelWith("mistral", "mistral-large"));
    const QString a = std::get<ToolCallContent>(out[0].content[0]).id;
    const QString b = std::get<ToolCallContent>(out[0].content[1]).id;
    EXPECT_EQ(a, QStringLiteral("call12345"));
    EXPECT_NE(a, b);
    EXPECT_EQ(b.size(), 9);
    EXPECT_EQ(std::get<ToolResultContent>(out[1].content[0]).toolCallId, b);
    EXPECT_EQ(std::get<ToolResultContent>(out[1].content[1]).toolCallId, a);
}

TEST(MessageTransformer, LeavesTheInputUntouched) {
    const QList<Message> in{make(MessageRole::user, {TextContent{""}, kImage}),
                            make(MessageRole::tool, {resultFor("call_1")}), Message::text("x")};
    const QList<Message> copy = in;
    MessageTransformer::transform(in, modelWith("mistral", "mistral-large"));
    EXPECT_EQ(in, copy);
}

TEST(ParameterAdapter, FillsFamilyDefaultsForMissingKeys) {
    struct Case {
        const char* model;
        const char* expected;
    };
    const Case cases[] = {
        {"Qwen3-Max", R"({"temperature":0.55,"top_p":1.0,"max_tokens":8192})"},
        {"claude-sonnet-4-5", R"({"temperature":null,"top_p":null,"max_tokens":8192})"},
        {"gemini-2.5-pro", R"({"temperature":1.0,"top_p":0.95,"max_tokens":8192})"},
        {"glm-4.6", R"({"temperature":1.0,"top_p":null,"max_tokens":8192})"},
        {"MiniMax-M2", R"({"temperature":1.0,"top_p":0.95,"max_tokens":8192})"},
        {"gpt-4o", R"({"temperature":null,"top_p":null,"max_tokens":8192})"},
    };
    for (const Case& c : cases) {
        const OptionMap out = ParameterAdapter::adapt(OptionMap::object(), modelWith("x", c.model));
        EXPECT_EQ(out, Json::parse(c.expected)) << c.model;
    }
}

TEST(ParameterAdapter, KeepsWhatTheCallerGaveNullIncluded) {
    const OptionMap in = Json::parse(R"({"temperature":0.2,"top_p":null,"max_tokens":24576,"tools":[]})");
    const OptionMap out = ParameterAdapter::adapt(in, modelWith("aliyun", "qwen-plus"));
    EXPECT_EQ(out, in);
}

TEST(ReasoningPolicy, SwitchesThinkingOffPerProvider) {
    struct Case {
        const char* provider;
        const char* in;
        const char* expected;
    };
    const Case cases[] = {
        {"deepseek", R"({"enable_thinking":true})", R"({"thinking":{"type":"disabled"}})"},
        {"aliyun", R"({"thinking":{"type":"enabled"},"x":1})", R"({"x":1,"enable_thinking":false})"},
        {"siliconflow", R"({"enable_thinking":true})", R"({"enable_thinking":false})"},
        {"pllm", R"({"chat_template_kwargs":{"foo":1},"thinking":{}})",
         R"({"chat_template_kwargs":{"foo":1,"enable_thinking":false}})"},
        {"pllm", R"({"chat_template_kwargs":"odd","enable_thinking":true})",
         R"({"chat_template_kwargs":{"enable_thinking":false}})"},
        {"anthropic", R"({"thinking":{"type":"enabled"},"enable_thinking":true})",
         R"({"enable_thinking":true})"},
        {"volcengine", R"({"thinking":{"type":"enabled"},"enable_thinking":true})",
         R"({"thinking":{"type":"enabled"},"enable_thinking":true})"},
        {"openai", R"({})", R"({})"},
    };
    for (const Case& c : cases) {
        const OptionMap in = Json::parse(c.in);
        EXPECT_EQ(resolveProviderReasoningOptions(in, c.provider), Json::parse(c.expected))
            << c.provider << c.in;
        EXPECT_EQ(in, Json::parse(c.in)) << "input unchanged";
    }
}

}  // namespace
}  // namespace qd::tessary
