#include "tessary/widgets/chat_bubble_model.h"

#include "framework/core/json_parse.h"
#include "tessary/widgets/tests/chat_test_support.h"

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

using framework::Json;

ChatMessage message(const QString& role, const QString& content, const char* metadata = nullptr) {
    return chat_test::chatMessage(QStringLiteral("m1"), role, content, metadata);
}

const LocalPathAccess noFiles = [](const QString&) { return false; };

TEST(ChatBubbleModel, MetadataVariants) {
    struct Case {
        const char* name;
        const char* role;
        const char* content;
        const char* metadata;
        QString display;
        QStringList attachmentTitles;
        bool blocks;
        bool hidesRaw;
        std::optional<QString> scenarioSubtitle;
    };
    const QList<Case> cases{
        {"display text of the input record wins", "user", " raw ",
         R"({"careKivoInput": {"displayContent": " shown ", "attachments": [{"name": "a.pdf"}]},
             "displayContent": "top", "attachments": [{"name": "b.pdf"}]})",
         QStringLiteral("shown"), {QStringLiteral("a.pdf")}, false, false, std::nullopt},
        {"blank nested display falls to the top level", "user", "raw",
         R"({"careKivoInput": {"displayContent": "  "}, "displayContent": " top "})", QStringLiteral("top"), {}, false,
         false, std::nullopt},
        {"display text only for user messages", "assistant", " raw ", R"({"displayContent": "top"})",
         QStringLiteral("raw"), {}, false, false, std::nullopt},
        {"attachments that are not a list count as absent", "user", "hi",
         R"({"careKivoInput": {"attachments": "x"}, "attachments": [{"filename": "c.txt"}, 3, "s"]})",
         QStringLiteral("hi"), {QStringLiteral("c.txt")}, false, false, std::nullopt},
        {"completed envelope with hide_raw_json", "assistant", "{}",
         R"({"structuredOutput": {"status": "completed", "renderPolicy": "hide_raw_json",
             "envelope": {"schemaVersion": "1.0", "blocks": [{"type": "text", "content": "x"}]}}})",
         QStringLiteral("{}"), {}, true, true, std::nullopt},
        {"parsedData stands in for the envelope", "assistant", "a",
         R"({"structuredOutput": {"status": "completed", "parsedData": {"blocks": [{"type": "tag", "items": ["q"]}]}}})",
         QStringLiteral("a"), {}, true, false, std::nullopt},
        {"a failed envelope parse shows the built-in panel", "assistant", "a",
         R"({"structuredOutput": {"status": "completed", "envelopeParsedSuccessfully": false, "eventName": "诊断结果",
             "envelope": {"blocks": []}}})",
         QStringLiteral("a"), {}, false, false, QStringLiteral("结构化业务产物")},
        {"validation_failed shows the failure panel", "assistant", "a",
         R"({"structuredOutput": {"status": "validation_failed", "errors": ["e1"], "parsedData": {"x": 1}}})",
         QStringLiteral("a"), {}, false, false, QStringLiteral("结构化结果校验失败")},
        {"other statuses show nothing", "assistant", "a", R"({"structuredOutput": {"status": "running"}})",
         QStringLiteral("a"), {}, false, false, std::nullopt},
        {"structuredOutput that is not a map is absent", "assistant", "a", R"({"structuredOutput": [1]})",
         QStringLiteral("a"), {}, false, false, std::nullopt},
        {"an unreadable UI document counts as absent", "assistant", "a",
         R"({"scenarioUi": {"kind": "panel", "showRawJson": "yes"}, "structuredOutput": {"status": "completed"}})",
         QStringLiteral("a"), {}, false, false, QStringLiteral("结构化业务产物")},
        {"an unreadable UI document alone shows nothing", "assistant", "a",
         R"({"scenarioUi": {"kind": "panel", "compact": 1}})", QStringLiteral("a"), {}, false, false, std::nullopt},
    };
    for (const Case& c : cases) {
        const ChatMessage m = message(QString::fromLatin1(c.role), QString::fromUtf8(c.content), c.metadata);
        EXPECT_EQ(chat_bubble::displayContentForUserMessage(m), c.display) << c.name;
        QStringList titles;
        for (const MessagePartPtr& part : chat_bubble::resolveRenderableParts(m, noFiles)) {
            titles << static_cast<const FilePart&>(*part).filename;
        }
        EXPECT_EQ(titles, c.attachmentTitles) << c.name;
        const auto envelope = chat_bubble::structuredOutputEnvelope(m);
        EXPECT_EQ(envelope.has_value(), c.blocks) << c.name;
        EXPECT_EQ(envelope && chat_bubble::structuredOutputHidesRawText(m), c.hidesRaw) << c.name;
        const auto scenario = envelope ? std::nullopt : chat_bubble::scenarioUiContext(m);
        EXPECT_EQ(scenario ? scenario->spec.subtitle : std::nullopt, c.scenarioSubtitle) << c.name;
    }
}

TEST(ChatBubbleModel, BuiltInPanelTitleAndContext) {
    const ChatMessage m = message(QStringLiteral("assistant"), QStringLiteral("  answer  "),
                                  R"({"structuredOutput": {"status": "validation_failed", "schemaId": "s1",
                                      "scenarioId": "sc", "validationErrors": ["v"], "parseWarnings": ["w"],
                                      "data": {"k": 2}, "uiPreviewMode": "p", "renderPolicy": "showText"}})");
    const auto context = chat_bubble::scenarioUiContext(m);
    ASSERT_TRUE(context);
    EXPECT_EQ(context->spec.title, QStringLiteral("s1"));
    EXPECT_EQ(context->spec.renderer, QStringLiteral("builtin.business_artifact_panel"));
    EXPECT_TRUE(context->spec.showRawJson);
    EXPECT_EQ(context->scenario.scenarioId, QStringLiteral("sc"));
    EXPECT_EQ(context->scenario.scenarioName, QStringLiteral("sc"));
    EXPECT_EQ(context->scenario.location, QStringLiteral("message://m1"));
    EXPECT_EQ(context->rawText, QStringLiteral("answer"));
    EXPECT_EQ(context->errors, QStringList{QStringLiteral("v")});
    EXPECT_EQ(context->warnings, QStringList{QStringLiteral("w")});
    EXPECT_EQ(context->data, framework::parseJson(R"({"k": 2})"));
    EXPECT_EQ(context->previewMode, QStringLiteral("p"));
    EXPECT_TRUE(context->validationFailed);
}

TEST(ChatBubbleModel, TopLevelScenarioUiWithoutStructuredResult) {
    const ChatMessage m = message(QStringLiteral("assistant"), QStringLiteral("a"),
                                  R"({"scenarioUi": {"title": "面板", "kind": "panel"}})");
    const auto context = chat_bubble::scenarioUiContext(m);
    ASSERT_TRUE(context);
    EXPECT_TRUE(context->document);
    EXPECT_TRUE(context->scenario.ui);
    EXPECT_TRUE(context->structuredOutput.empty());
}

TEST(ChatBubbleModel, OwnPartsWinOverAttachmentsAndDecodeByType) {
    ChatMessage m = message(QStringLiteral("assistant"), QStringLiteral("a"), R"({"attachments": [{"name": "x"}]})");
    m.parts = QList<Json>{framework::parseJson(R"({"type": "file", "id": "f", "filename": "own.txt", "mime": "text/plain"})"),
                          framework::parseJson(R"({"type": "reasoning", "text": "r"})"), Json(7)};
    const auto parts = chat_bubble::resolveRenderableParts(m, noFiles);
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(parts[0]->type(), QStringLiteral("file"));
    EXPECT_EQ(static_cast<const FilePart&>(*parts[0]).filename, QStringLiteral("own.txt"));
    EXPECT_EQ(parts[1]->type(), QStringLiteral("reasoning"));
    EXPECT_EQ(parts[2]->type(), QString());
}

TEST(ChatBubbleModel, FilePartFromRecordFallbacks) {
    const ChatMessage m = message(QStringLiteral("user"), QString());
    struct Case {
        const char* record;
        QString id;
        QDateTime created;
        std::optional<qint64> size;
    };
    const QDateTime own = QDateTime::fromString(QStringLiteral("2025-05-06T07:08:09.000Z"), Qt::ISODateWithMs);
    for (const Case& c : {Case{R"({"id": "a1", "createdAt": "2025-05-06T07:08:09.000Z", "size": 12.9})",
                               QStringLiteral("a1"), own, 12},
                          Case{R"({"localPath": "/nope/p.txt", "createdAt": "yesterday", "size": "12"})",
                               QStringLiteral("/nope/p.txt"), m.timestamp, std::nullopt},
                          Case{R"({"sourcePath": "/s.txt"})", QStringLiteral("/s.txt"), m.timestamp, std::nullopt},
                          Case{R"({})", QStringLiteral("m1"), m.timestamp, std::nullopt}}) {
        const FilePart part = chat_bubble::filePartFromAttachmentMetadata(m, framework::parseJson(c.record), noFiles);
        EXPECT_EQ(part.id, c.id) << c.record;
        EXPECT_EQ(part.createdAt, c.created) << c.record;
        EXPECT_EQ(part.size, c.size) << c.record;
        EXPECT_EQ(part.messageId, QStringLiteral("m1"));
    }
}

TEST(ChatBubbleModel, ReasoningTimeAndToolText) {
    EXPECT_EQ(chat_bubble::estimateReasoningTime(QString()), QStringLiteral("1s"));
    EXPECT_EQ(chat_bubble::estimateReasoningTime(QString(1, u'x')), QStringLiteral("1s"));
    EXPECT_EQ(chat_bubble::estimateReasoningTime(QString(1050, u'x')), QStringLiteral("7s"));
    EXPECT_EQ(chat_bubble::estimateReasoningTime(QString(9000, u'x')), QStringLiteral("1m 0s"));
    EXPECT_EQ(chat_bubble::estimateReasoningTime(QString(18750, u'x')), QStringLiteral("2m 5s"));
    EXPECT_EQ(chat_bubble::estimateReasoningTime(QString(10000000, u'x')), QStringLiteral("166m 39s"));
    EXPECT_EQ(chat_bubble::toolMessageText(QString(200, u'a')), QString(200, u'a'));
    EXPECT_EQ(chat_bubble::toolMessageText(QString(201, u'a')), QString(200, u'a') + QStringLiteral("..."));
}

}  // namespace
}  // namespace qd::tessary
