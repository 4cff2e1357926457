#include "tessary/core/provider/models/chat_completion.h"
#include "tessary/core/provider/models/message.h"
#include "tessary/core/provider/models/model.h"
#include "tessary/core/provider/models/provider.h"

#include "testing/record_test_support.h"

#include <gtest/gtest.h>

#include <QHash>

namespace qd::tessary {
namespace {

using framework::Json;
using framework::JsonError;
using framework::toJson;

Message userMessage(QList<ContentPart> parts) {
    Message message;
    message.role = MessageRole::user;
    message.content = std::move(parts);
    return message;
}

TEST(ProviderMessage, TextGetterJoinsNonEmptyTextPartsWithALineFeed) {
    const Message message =
        userMessage({TextContent{"a"}, ImageContent{"data:image/png;base64,AAAA", "image/png"},
                     TextContent{""}, TextContent{"b"}});
    EXPECT_EQ(message.text(), std::optional<QString>("a\nb"));
}

TEST(ProviderMessage, TextGetterIsAbsentWithoutNonEmptyText) {
    EXPECT_EQ(userMessage({}).text(), std::nullopt);
    EXPECT_EQ(userMessage({TextContent{""}, ThinkingContent{"why", std::nullopt}}).text(), std::nullopt);
    EXPECT_EQ(userMessage({ToolCallContent{"c1", "search", Json::object()}}).text(), std::nullopt);
}

TEST(ProviderMessage, FactoriesBuildOneTextPart) {
    const Message empty = Message::text("");
    EXPECT_EQ(empty.role, MessageRole::user);
    ASSERT_EQ(empty.content.size(), 1);
    EXPECT_EQ(contentTypeOf(empty.content[0]), ContentType::text);
    EXPECT_EQ(empty.text(), std::nullopt);

    const Message system = Message::system("rules");
    EXPECT_EQ(system.role, MessageRole::system);
    EXPECT_EQ(system.text(), std::optional<QString>("rules"));
}

TEST(ProviderMessage, JsonWritesEveryKeyInOrderWithNulls) {
    EXPECT_EQ(
        toJson(Message::text("hi")).dump(),
        R"({"role":"user","content":[{"type":"text","text":"hi"}],"system":null,"providerOptions":null})");

    struct Case {
        const char* name;
        ContentPart part;
        const char* json;
    };
    const Case cases[] = {
        {"text", TextContent{"t"}, R"({"type":"text","text":"t"})"},
        {"image", ImageContent{"u", "image/png"}, R"({"type":"image","image":"u","mediaType":"image/png"})"},
        {"tool call", ToolCallContent{"c1", "f", Json::parse(R"({"q":"x","n":2})")},
         R"({"type":"toolCall","id":"c1","name":"f","arguments":{"q":"x","n":2}})"},
        {"tool result without isError", ToolResultContent{"c1", "out", std::nullopt},
         R"({"type":"toolResult","toolCallId":"c1","content":"out","isError":null})"},
        {"tool result with null content", ToolResultContent{"c1", Json(), true},
         R"({"type":"toolResult","toolCallId":"c1","content":null,"isError":true})"},
        {"thinking", ThinkingContent{"hm", QString("reasoning_content")},
         R"({"type":"thinking","text":"hm","reasoningType":"reasoning_content"})"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toJson(c.part).dump(), c.json) << c.name;
    }
}

TEST(ProviderMessage, EqualWhenBuiltApartAndHashAlike) {
    const auto build = [](const QString& text) {
        return userMessage(
            {TextContent{text}, ToolCallContent{"c", "f", Json::parse(R"({"a":1,"b":{"c":[1,2]}})")}});
    };
    const Message a = build("hello");
    const Message b = build("hello");
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a, 0), qHash(b, 0));

    EXPECT_NE(a, build("hellp"));

    // Maps compare by entry, numbers by value.
    const Message reordered = userMessage(
        {TextContent{"hello"}, ToolCallContent{"c", "f", Json::parse(R"({"b":{"c":[1,2.0]},"a":1})")}});
    EXPECT_EQ(a, reordered);
    EXPECT_EQ(qHash(a, 0), qHash(reordered, 0));

    // Lists keep their order; the part kind counts.
    EXPECT_NE(a, userMessage({TextContent{"hello"},
                              ToolCallContent{"c", "f", Json::parse(R"({"a":1,"b":{"c":[2,1]}})")}}));
    EXPECT_NE(userMessage({TextContent{"x"}}), userMessage({ThinkingContent{"x", std::nullopt}}));

    QHash<Message, int> byMessage;
    byMessage.insert(a, 1);
    EXPECT_EQ(byMessage.value(reordered), 1);
}

TEST(ProviderMessage, DebugTextNamesRecordsEnumsAndNulls) {
    EXPECT_EQ(Message::text("hi").toString(),
              "Message(role: MessageRole.user, content: [TextContent(type: ContentType.text, text: hi)], "
              "system: null, providerOptions: null)");
    EXPECT_EQ(ToolCallContent({"c1", "f", Json::parse(R"({"q":"x","n":[1,2.5]})")}).toString(),
              "ToolCallContent(type: ContentType.toolCall, id: c1, name: f, arguments: {q: x, n: [1, 2.5]})");
}

TEST(ChatCompletionResponse, AlwaysWritesExtraAsNull) {
    ChatCompletionResponse response;
    response.id = "r1";
    response.model = "m";
    Message answer;
    answer.role = MessageRole::assistant;
    answer.content = {TextContent{"ok"}};
    response.messages = {answer};
    response.usage = ChatCompletionUsage{10, 5, 15, 0, 0};

    const Json json = toJson(response);
    EXPECT_EQ(test::keysOf(json),
              (std::vector<std::string>{"id", "model", "messages", "usage", "thinking", "extra"}));
    EXPECT_TRUE(json["extra"].is_null());
    EXPECT_TRUE(json["thinking"].is_null());
    EXPECT_EQ(
        json["usage"].dump(),
        R"({"promptTokens":10,"completionTokens":5,"totalTokens":15,"promptCacheReadTokens":0,"promptCacheWriteTokens":0})");
    EXPECT_EQ(response, response);
}

Model sampleModel() {
    Model model;
    model.id = "a/b";
    model.providerID = "p";
    model.api = ModelAPI{"a/b", "https://api.example.test/v1", ""};
    model.name = "A B";
    model.family = QString("qwen");
    model.capabilities.toolcall = true;
    model.capabilities.input.text = true;
    model.capabilities.output.text = true;
    model.cost = ModelCost{0.5, 1.5, 0, 0, Json()};
    model.limit = ModelLimit{128000, Json(), 8192};
    return model;
}

TEST(ModelRecord, UniqueKeyKeepsEverySlash) {
    EXPECT_EQ(sampleModel().uniqueKey(), "p/a/b");
}

TEST(ModelRecord, JsonOfAFreshModel) {
    const Json json = toJson(sampleModel());
    EXPECT_EQ(test::keysOf(json),
              (std::vector<std::string>{"id", "providerID", "api", "name", "family", "capabilities", "cost",
                                        "limit", "status", "options", "headers", "variants", "releaseDate"}));
    EXPECT_EQ(json["status"], "active");
    EXPECT_EQ(json["options"], Json::object());
    EXPECT_EQ(json["headers"], Json::object());
    EXPECT_EQ(json["variants"], Json::object());
    EXPECT_TRUE(json["releaseDate"].is_null());
    EXPECT_EQ(json["api"].dump(), R"({"id":"a/b","url":"https://api.example.test/v1","npm":""})");
    EXPECT_EQ(test::keysOf(json["capabilities"]),
              (std::vector<std::string>{"temperature", "reasoning", "attachment", "toolcall", "input",
                                        "output", "interleaved"}));
    EXPECT_EQ(json["cost"].dump(),
              R"({"input":0.5,"output":1.5,"cacheRead":0.0,"cacheWrite":0.0,"contextOver200K":null})");
    EXPECT_EQ(json["limit"].dump(), R"({"context":128000,"input":null,"output":8192})");
}

TEST(ModelRecord, EqualityIsByValue) {
    EXPECT_EQ(sampleModel(), sampleModel());
    EXPECT_EQ(qHash(sampleModel(), 0), qHash(sampleModel(), 0));
    Model cheaper = sampleModel();
    cheaper.cost.input = 0.25;
    EXPECT_NE(sampleModel(), cheaper);
}

TEST(ProviderConfigRecord, ReadsTheConfigurationForm) {
    const ProviderConfig empty = ProviderConfig::fromJson(Json::object());
    EXPECT_EQ(empty.apiKey, std::nullopt);
    EXPECT_EQ(empty.baseURL, std::nullopt);
    EXPECT_EQ(empty.timeout, std::nullopt);
    EXPECT_FALSE(empty.useCompletionUrls);
    EXPECT_TRUE(empty.headers.is_null());
    EXPECT_TRUE(empty.extraOptions.is_null());

    const ProviderConfig full = ProviderConfig::fromJson(Json::parse(
        R"({"apiKey":"sk-1","baseURL":"https://x.test","timeout":2.9,"useCompletionUrls":true,
            "headers":{"X-A":"1"},"extraOptions":null,"other":5})"));
    EXPECT_EQ(full.apiKey, std::optional<QString>("sk-1"));
    EXPECT_EQ(full.baseURL, std::optional<QString>("https://x.test"));
    EXPECT_EQ(full.timeout, std::optional<qint64>(2));
    EXPECT_TRUE(full.useCompletionUrls);
    EXPECT_EQ(full.headers, Json::parse(R"({"X-A":"1"})"));
    EXPECT_TRUE(full.extraOptions.is_null());
}

TEST(ProviderConfigRecord, WrongTypesFailNamingTheKey) {
    struct Case {
        const char* json;
        const char* key;
    };
    const Case cases[] = {
        {R"({"apiKey":5})", "apiKey"},          {R"({"baseURL":true})", "baseURL"},
        {R"({"timeout":"10"})", "timeout"},     {R"({"useCompletionUrls":"yes"})", "useCompletionUrls"},
        {R"({"headers":"X-A: 1"})", "headers"}, {R"({"extraOptions":[1]})", "extraOptions"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(test::failedKey([&] { ProviderConfig::fromJson(Json::parse(c.json)); }), c.key) << c.json;
    }
    EXPECT_THROW(ProviderConfig::fromJson(Json::array()), JsonError);
}

Provider sampleProvider() {
    Provider provider;
    provider.id = "aliyun";
    provider.name = "Aliyun";
    provider.env = {"DASHSCOPE_API_KEY"};
    provider.key = QString("sk-secret-provider-key");
    provider.options.apiKey = QString("sk-secret-config-key");
    provider.options.timeout = 5000;
    provider.models.insert("a/b", sampleModel());
    return provider;
}

TEST(ProviderRecord, KeysNeverLeaveThroughTheTextOrJsonForms) {
    const Provider provider = sampleProvider();
    const QString text = provider.toString();
    EXPECT_FALSE(text.contains("sk-secret")) << text.toStdString();
    EXPECT_TRUE(
        text.startsWith("Provider(id: aliyun, name: Aliyun, source: ProviderSource.custom, "
                        "env: [DASHSCOPE_API_KEY], options: ProviderConfig(baseURL: null, timeout: 5000, "))
        << text.toStdString();

    const Json json = toJson(provider);
    EXPECT_EQ(test::keysOf(json), (std::vector<std::string>{"id", "name", "source", "env", "key", "options",
                                                            "models", "enabled"}));
    EXPECT_TRUE(json["key"].is_null());
    EXPECT_TRUE(json["options"]["apiKey"].is_null());
    EXPECT_EQ(QString::fromStdString(json.dump()).contains("sk-secret"), false);
    EXPECT_EQ(test::keysOf(json["models"]), std::vector<std::string>{"a/b"});
}

TEST(ProviderRecord, CopiesReplaceFieldsAndCompareDeeply) {
    const Provider provider = sampleProvider();
    Provider withKey = provider;
    withKey.key = QString("sk-other");
    EXPECT_NE(provider, withKey);
    EXPECT_EQ(provider.key, std::optional<QString>("sk-secret-provider-key"));

    Provider same = sampleProvider();
    EXPECT_EQ(provider, same);
    EXPECT_EQ(qHash(provider, 0), qHash(same, 0));
}

TEST(ModelMapTest, KeepsInsertionOrderAndComparesByEntries) {
    Model a = sampleModel();
    a.id = "a";
    Model b = sampleModel();
    b.id = "b";
    ModelMap first;
    first.insert("b", b);
    first.insert("a", a);
    Model b2 = b;
    b2.name = "B2";
    first.insert("b", b2);
    EXPECT_EQ(first.keys(), (QStringList{"b", "a"}));
    EXPECT_EQ(first.find("b")->name, "B2");
    EXPECT_EQ(first.find("c"), nullptr);

    ModelMap second;
    second.insert("a", a);
    second.insert("b", b2);
    EXPECT_EQ(first, second);
    EXPECT_EQ(qHash(first, 0), qHash(second, 0));

    EXPECT_TRUE(second.remove("a"));
    EXPECT_FALSE(second.remove("a"));
    EXPECT_NE(first, second);
}

}  // namespace
}  // namespace qd::tessary
