#include "framework/core/errors.h"
#include "models/messages/card_messages.h"
#include "models/messages/choice_messages.h"
#include "models/messages/flow_messages.h"
#include "models/messages/input_card_messages.h"
#include "models/messages/local_card.h"
#include "models/messages/media_messages.h"
#include "models/messages/quiz_messages.h"
#include "models/messages/status_messages.h"
#include "models/messages/text_messages.h"
#include "testing/record_test_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace qd::models {
namespace {

using framework::Json;

template <class M>
Json roundTrip(const Json& json) {
    return framework::fromJson<M>(json).toJson();
}

struct GoldenCase {
    const char* name;
    std::function<Json(const Json&)> roundTrip;
    const char* json;  // compact, in writer order
};

#define AUTHOR R"("author":{"nickName":null,"id":1,"imageUrl":null,"sendObj":null})"

const std::vector<GoldenCase>& goldens() {
    static const std::
        vector<GoldenCase>
            cases{
                {"unsupported", roundTrip<UnsupportedMessage>,
                 "{" AUTHOR R"(,"timestamp":null,"id":"m","sendObj":null,"type":131})"},
                {"text", roundTrip<TextMessage>,
                 "{" AUTHOR
                 R"(,"timestamp":5,"id":"m","sendObj":2,"type":100,"returnable":false,"chatId":-1,"tplId":-1,"widgetId":-1,"content":"hi","ttsVoice":null})"},
                {"cardText", roundTrip<CardTextMessage>,
                 "{" AUTHOR
                 R"(,"timestamp":null,"id":"m","sendObj":null,"type":400,"content":"c","options":null,"ttsVoice":8})"},
                {"markdown", roundTrip<MarkdownMessage>,
                 "{" AUTHOR
                 R"(,"id":"m","type":130,"returnable":true,"nodeId":4,"chatId":57,"tplId":-1,"widgetId":-1,"header":null,"text":"t","content":null,"footer":null,"options":[]})"},
                {"streamText", roundTrip<StreamTextMessage>,
                 "{" AUTHOR
                 R"(,"timestamp":null,"id":"m","sendObj":null,"type":132,"chatId":-1,"tplId":-1,"widgetId":-1,"content":"a","isStop":false,"isStart":false,"parentId":-1,"autoNext":false})"},
                {"streamReason", roundTrip<StreamReasonMessage>,
                 "{" AUTHOR
                 R"(,"timestamp":null,"id":"m","sendObj":null,"type":146,"chatId":-1,"tplId":-1,"widgetId":-1,"content":"a","isStop":true,"parentId":3})"},
                {"streamAsr", roundTrip<StreamAsrMessage>,
                 "{" AUTHOR
                 R"(,"timestamp":null,"id":"m","sendObj":null,"type":137,"chatId":-1,"tplId":-1,"widgetId":-1,"recentContent":"a","tempContent":"b","state":2,"isStop":false})"},
                {"progress", roundTrip<ProgressTextMessage>,
                 "{" AUTHOR
                 R"(,"timestamp":null,"id":"m","sendObj":null,"type":136,"chatId":42,"msgId":1,"status":0,"content":"c","progress":50,"seconds":3})"},
                {"tts", roundTrip<TextToSpeechMessage>,
                 "{" AUTHOR
                 R"(,"id":"m","type":504,"chatId":-1,"tplId":-1,"widgetId":-1,"nodeId":9,"bytesContent":"QQ==","originalLength":1,"msgId":"x"})"},
                {"quizRadio", roundTrip<QuizRadioMessage>,
                 "{" AUTHOR
                 R"(,"id":"m","type":211,"returnable":false,"nodeId":5,"chatId":-1,"tplId":-1,"widgetId":-1,"info":{"text":"q","nodeId":5,"nodeType":209,"key":"","jsonId":1,"dimId":"d","guidelines":null,"options":[]},"cur":0,"total":2,"index":[],"label":"下一步","value":"","nextAction":1})"},
                {"quizFill", roundTrip<QuizFillMessage>,
                 "{" AUTHOR
                 R"(,"id":"m","type":222,"returnable":true,"nodeId":6,"info":{"text":"q","nodeId":6,"nodeType":213,"jsonId":1,"dimId":"d","guidelines":"g","options":[],"score":null,"referenceText":null,"max":null,"maxLines":null},"cur":1,"total":2,"label":"下一步","value":"","nextAction":1})"},
                {"quizExplain", roundTrip<QuizExplainMessage>,
                 "{" AUTHOR
                 R"(,"id":"m","type":202,"nodeId":-1,"chatId":-1,"tplId":-1,"widgetId":-1,"img":"","dims":[],"jsonId":1,"mode":2,"options":[],"showScoreBar":true})"},
                {"dimsReport", roundTrip<DimsReportMessage>,
                 "{" AUTHOR
                 R"(,"id":"m","type":202,"chatId":-1,"tplId":-1,"widgetId":-1,"jsonId":1,"dims":[{"result":"r","explain":"e","text":"t","dimId":"d","score":80,"value":8}],"showScoreBar":false,"img":null,"options":null})"},
                {"testReport", roundTrip<TestReportMessage>,
                 "{" AUTHOR
                 R"(,"id":"m","type":213,"returnable":false,"nodeId":1,"chatId":-1,"tplId":-1,"widgetId":-1,"jsonId":1,"average":87,"img":"","dims":[]})"},
                {"resting", roundTrip<RestingMessage>,
                 "{" AUTHOR
                 R"(,"timestamp":1,"id":"m","sendObj":null,"type":144,"nodeId":-1,"chatId":-1,"tplId":3,"widgetId":-1,"info":{"text":"r","nodeId":4,"nodeType":156,"marks":[],"img":"i","seconds":30}})"},
                {"psyReport", roundTrip<PsyReportMessage>,
                 "{" AUTHOR
                 R"(,"id":"m","type":531,"returnable":false,"nodeId":4,"tplId":-1,"info":{"text":"","nodeId":4,"nodeType":469,"reportType":1,"duration":3,"options":null},"marks":[{"type":1,"text":"in","value":null,"timestamp":7,"nodeType":156}]})"},
                {"redirect", roundTrip<RedirectActionMessage>,
                 "{" AUTHOR
                 R"(,"timestamp":null,"id":"","sendObj":null,"type":0,"page":"","navigateTo":false,"navigateBack":true})"},
                {"options", roundTrip<OptionsMessage>,
                 "{" AUTHOR
                 R"(,"timestamp":null,"id":"m","sendObj":null,"type":200,"returnable":false,"nodeId":-1,"chatId":-1,"tplId":-1,"widgetId":-1,"value":null,"multiple":true,"options":[]})"},
                {"summary", roundTrip<SummaryMessage>,
                 "{" AUTHOR
                 R"(,"id":"m","type":123,"returnable":false,"nodeId":1,"chatId":-1,"tplId":-1,"widgetId":-1,"info":{"text":"a","nodeId":3,"nodeType":500,"marks":[]},"categories":"[]","options":[]})"},
                {"image", roundTrip<ImageMessage>,
                 "{" AUTHOR R"(,"timestamp":null,"id":"m","sendObj":null,"type":7,"chatId":-1,"tplId":-1,"widgetId":-1,"name":"p","size":1.5,"uri":"u","width":300.0,"height":null,"base64":null,"mediaType":null})"},
                {"gif", roundTrip<GifMessage>,
                 "{" AUTHOR
                 R"(,"timestamp":null,"id":"m","sendObj":null,"type":8,"chatId":-1,"tplId":-1,"widgetId":-1,"name":"p","size":2,"url":"u","width":null,"height":null,"base64":null,"mediaType":null})"},
                {"records", roundTrip<RecordsMessage>,
                 "{" AUTHOR
                 R"(,"id":"m","type":503,"chatId":-1,"tplId":-1,"widgetId":-1,"records":[{"nodeId":1,"text":"t","content":"c"}]})"},
                {"tableInfo", roundTrip<TableInfoMessage>,
                 "{" AUTHOR
                 R"(,"id":"m","type":123,"nodeId":-1,"chatId":3,"tplId":-1,"widgetId":-1,"title":"t","twinId":-1,"parentId":-1,"groupId":-1,"taskId":-1,"targetId":-1})"},
                {"pipeline", roundTrip<PipelineProcessMessage>,
                 "{" AUTHOR R"(,"id":"m","type":406,"nodeId":2,"success":3,"fail":1,"total":4})"},
                {"models", roundTrip<ModelsMessage>,
                 "{" AUTHOR
                 R"(,"timestamp":null,"id":"m","sendObj":null,"type":220,"model":"a","models":["a","b"]})"},
                {"start", roundTrip<StartMessage>,
                 "{" AUTHOR
                 R"(,"id":"m","type":118,"chatId":-1,"tplId":-1,"widgetId":-1,"info":{"text":"s","nodeId":1,"nodeType":115,"theme":1,"executeMode":2},"flowInfo":null})"},
                {"startWithFlow", roundTrip<StartMessage>,
                 "{" AUTHOR
                 R"(,"id":"m","type":118,"chatId":-1,"tplId":-1,"widgetId":-1,"info":{"text":"s","nodeId":1,"nodeType":115,"theme":1,"executeMode":2},"flowInfo":{"id":"f","nodes":{"1":{"id":1,"name":"n","label":"l","data":{"nodeType":115},"inputs":null,"outputs":null}},"chatFlowType":7}})"},
                {"pdf", roundTrip<PdfInfoMessage>,
                 "{" AUTHOR
                 R"(,"id":"m","mode":1,"nodeId":3,"info":{"text":"d","nodeId":3,"nodeType":0,"img":"i","url":"u","contentId":2,"options":[]}})"},
                {"video", roundTrip<VideoInfoMessage>,
                 "{" AUTHOR
                 R"(,"id":"m","chatId":-1,"tplId":-1,"widgetId":-1,"mode":1,"nodeId":3,"info":{"text":"v","nodeId":3,"nodeType":107,"img":"i","url":"u","contentId":2,"showControls":false,"autoPlay":true,"looping":true,"options":[]}})"},
                {"audio", roundTrip<AudioInfoMessage>,
                 "{" AUTHOR
                 R"(,"id":"m","mode":1,"nodeId":3,"info":{"text":"a","nodeId":3,"nodeType":106,"img":"i","url":"u","audioType":1,"contentId":2,"options":[]}})"},
                {"slider", roundTrip<SliderMessage>,
                 "{" AUTHOR
                 R"(,"id":"m","type":208,"returnable":false,"nodeId":2,"chatId":9,"tplId":-1,"widgetId":-1,"info":{"text":"","nodeId":2,"nodeType":206,"sliderType":1,"max":10.0,"min":0.0,"left":"l","right":"r","step":1,"key":"k","value":5.0,"start":0.0,"end":10.0},"content":""})"},
                {"datepicker", roundTrip<DatepickerMessage>,
                 "{" AUTHOR
                 R"(,"id":"m","type":206,"returnable":false,"nodeId":2,"info":{"text":"","nodeId":2,"nodeType":204,"dateType":2,"showType":1,"key":"k"},"content":""})"},
                {"calendar", roundTrip<CalendarMessage>,
                 "{" AUTHOR
                 R"(,"id":"m","type":143,"returnable":false,"nodeId":2,"info":{"text":"c","nodeId":2,"nodeType":143}})"},
                {"matrix", roundTrip<MatrixMessage>,
                 "{" AUTHOR
                 R"(,"id":"m","type":223,"returnable":false,"nodeId":2,"info":{"text":"x","nodeId":2,"nodeType":223,"items":[{"text":"c","nodeType":205,"nodeData":{"any":[1]}}],"layoutMode":0,"isShowOcr":false,"agentName":""}})"},
                {"coll", roundTrip<CollMessage>,
                 "{" AUTHOR
                 R"(,"id":"m","type":224,"returnable":false,"nodeId":2,"info":{"text":"x","nodeId":2,"nodeType":224,"items":[{"text":"t","nodeId":3,"nodeType":101},{"text":"s","nodeId":4,"nodeType":115,"marks":[]}],"vadTimeout":2,"llmEnabled":false}})"},
                {"deviceSetting", roundTrip<DeviceSettingMessage>,
                 "{" AUTHOR
                 R"(,"timestamp":null,"id":"m","sendObj":null,"type":560,"tplId":-1,"info":{"text":"","nodeId":1,"nodeType":560,"marks":[],"deviceType":1,"editable":true,"revert":false,"options":[]}})"},
                {"dataVisual", roundTrip<DataVisualMessage>,
                 "{" AUTHOR
                 R"(,"timestamp":3,"id":"m","type":530,"returnable":false,"nodeId":1,"info":{"text":"","nodeId":1,"nodeType":530,"visualType":101,"img":""},"content":"{}"})"},
                {"activities", roundTrip<ActivitiesMessage>,
                 "{" AUTHOR
                 R"(,"id":"m","type":215,"returnable":false,"nodeId":1,"chatId":-1,"tplId":-1,"widgetId":-1,"multiple":true,"text":"t","options":[]})"},
                {"breath",
                 roundTrip<BreathMessage>, "{" AUTHOR R"(,"timestamp":null,"id":"m","sendObj":null,"type":129,"tplId":4,"info":{"text":"b","nodeId":4,"nodeType":140,"marks":[],"key":"","backgroundColor":"#fff","img":"i","steps":[],"seconds":60}})"},
                {"vectorLoader", roundTrip<VectorLoaderMessage>,
                 "{" AUTHOR
                 R"(,"timestamp":null,"id":"m","sendObj":null,"type":0,"chatId":-1,"tplId":-1,"widgetId":-1,"info":{"embeddingType":1,"dataId":2,"topN":5,"minScore":1.0}})"},
                {"status", roundTrip<StatusChangeMessage>,
                 "{" AUTHOR R"(,"timestamp":null,"id":"m","sendObj":null,"type":552,"status":1})"},
                {"activityCreate", roundTrip<ActivityCreateMessage>,
                 "{" AUTHOR
                 R"(,"id":"m","type":215,"returnable":false,"nodeId":1,"chatId":-1,"tplId":-1,"widgetId":-1,"info":{"text":"a","nodeId":1,"nodeType":145,"custom":2,"icon":"i","variable":"v","explain":null,"categories":[{"nodeId":2,"icon":"c","text":null,"key":"k","label":null,"value":[1]}]},"text":null,"options":[]})"},
                {"cardInput", roundTrip<CardInputMessage>,
                 "{" AUTHOR
                 R"(,"id":"m","returnable":true,"nodeId":3,"chatId":-1,"tplId":-1,"widgetId":-1,"info":null,"text":"t","input":null,"placeholder":"p","max":20,"options":null,"preCategories":[{"nodeId":2,"icon":"c","text":"x","key":"k","label":"l","value":"v"}]})"},
            };
    return cases;
}

TEST(ChatMessages, GoldenTextsReadAndWriteTheSameBytes) {
    for (const GoldenCase& c : goldens()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.roundTrip(Json::parse(c.json)).dump(), c.json);
    }
}

TEST(ChatMessages, MissingAndMistypedKeysNameTheKey) {
    struct Case {
        const char* name;
        std::function<Json(const Json&)> read;
        const char* json;
        const char* key;
    };
    const Case cases[] = {
        {"author without id", roundTrip<TextMessage>,
         R"({"author":{},"id":"m","returnable":false,"content":""})", "author.id"},
        {"text needs returnable", roundTrip<TextMessage>, R"({"author":{"id":1},"id":"m","content":""})",
         "returnable"},
        {"markdown needs nodeId", roundTrip<MarkdownMessage>,
         R"({"author":{"id":1},"id":"m","returnable":false,"options":[]})", "nodeId"},
        {"stream needs isStop", roundTrip<StreamTextMessage>, R"({"author":{"id":1},"id":"m","content":""})",
         "isStop"},
        {"progress needs chatId", roundTrip<ProgressTextMessage>,
         R"({"author":{"id":1},"id":"m","msgId":1,"status":0,"content":"","progress":0,"seconds":0})",
         "chatId"},
        {"radio needs returnable", roundTrip<QuizRadioMessage>,
         R"({"author":{"id":1},"id":"m","nodeId":1,"info":{"text":"q","nodeId":1,"nodeType":209,"jsonId":1,"dimId":"d","options":[]},"cur":0,"total":0,"index":[],"label":"","value":"","nextAction":0})",
         "returnable"},
        {"picture needs uri", roundTrip<ImageMessage>, R"({"author":{"id":1},"id":"m","name":"p","size":1})",
         "uri"},
        {"gif needs url", roundTrip<GifMessage>,
         R"({"author":{"id":1},"id":"m","name":"p","size":1,"uri":"u"})", "url"},
        {"models must be texts", roundTrip<ModelsMessage>,
         R"({"author":{"id":1},"id":"m","model":"a","models":[1]})", "models[0]"},
        {"redirect needs navigateTo", roundTrip<RedirectActionMessage>,
         R"({"author":{"id":1},"id":"m","page":"","navigateBack":true})", "navigateTo"},
        {"id is a string", roundTrip<TextMessage>,
         R"({"author":{"id":1},"id":5,"returnable":false,"content":""})", "id"},
        {"activity creation needs its categories", roundTrip<ActivityCreateMessage>,
         R"({"author":{"id":1},"id":"m","returnable":false,"nodeId":1,"options":[],"info":{"text":"a","nodeId":1,"nodeType":145,"custom":2,"icon":"i","variable":"v"}})",
         "info.categories"},
        {"activity creation needs options", roundTrip<ActivityCreateMessage>,
         R"({"author":{"id":1},"id":"m","returnable":false,"nodeId":1,"info":{"text":"a","nodeId":1,"nodeType":145,"custom":2,"icon":"i","variable":"v","categories":[]}})",
         "options"},
        {"card input category needs a key", roundTrip<CardInputMessage>,
         R"({"author":{"id":1},"id":"m","returnable":false,"nodeId":1,"preCategories":[{"nodeId":2,"icon":"c"}]})",
         "preCategories[0].key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(test::failedKey([&] { c.read(Json::parse(c.json)); }), QString::fromLatin1(c.key));
    }
}

TEST(ChatMessages, DefaultsOfAbsentKeys) {
    const auto radio = framework::fromJson<QuizRadioMessage>(Json::parse(
        R"({"author":{"id":5.9},"id":"m","returnable":false,"nodeId":1,"info":{"text":"q","nodeId":1,"nodeType":209,"jsonId":1,"dimId":"d","options":[]},"cur":0,"total":0,"index":[],"label":"","value":"","nextAction":0})"));
    EXPECT_EQ(radio.author.id, 5);
    EXPECT_EQ(radio.type, 211);
    EXPECT_EQ(radio.chatId, -1);
    EXPECT_EQ(radio.cmd(), 11163);
    EXPECT_EQ(TextCardMessage().cmd(), 11133);

    const auto fill = framework::fromJson<QuizFillMessage>(Json::parse(
        R"({"author":{"id":1},"id":"m","returnable":false,"nodeId":1,"chatId":5,"info":{"text":"q","nodeId":1,"nodeType":213,"jsonId":1,"dimId":"d","options":[]},"cur":0,"total":0,"label":"","value":"","nextAction":0})"));
    EXPECT_FALSE(fill.toJson().contains("chatId"));

    const auto dims = framework::fromJson<DimsReportMessage>(
        Json::parse(R"({"author":{"id":1},"id":"m","jsonId":1,"dims":[]})"));
    EXPECT_EQ(dims.type, 123);
    const auto explain = framework::fromJson<QuizExplainMessage>(Json::parse(
        R"({"author":{"id":1},"id":"m","type":null,"dims":[],"jsonId":1,"mode":2,"options":[],"showScoreBar":true})"));
    EXPECT_EQ(explain.type, 202);
    EXPECT_EQ(explain.img, QString());

    const auto input = framework::fromJson<InputMessage>(Json::parse(
        R"({"author":{"id":1},"id":"m","info":{"text":"","nodeId":1,"nodeType":201,"supports":[1,10]}})"));
    EXPECT_TRUE(input.revert);
    EXPECT_TRUE(input.voiceSupport());
    EXPECT_TRUE(input.textSupport());

    // A card input without an input node supports neither channel.
    const auto bareCard = framework::fromJson<CardInputMessage>(
        Json::parse(R"({"author":{"id":1},"id":"m","returnable":false,"nodeId":1,"max":7.9})"));
    EXPECT_FALSE(bareCard.imageSupport());
    EXPECT_FALSE(bareCard.textSupport());
    EXPECT_EQ(bareCard.max, 7);
    EXPECT_EQ(bareCard.type, std::nullopt);
    const auto imageCard = framework::fromJson<CardInputMessage>(Json::parse(
        R"({"author":{"id":1},"id":"m","returnable":false,"nodeId":1,"info":{"text":"","nodeId":1,"nodeType":201,"supports":[9]}})"));
    EXPECT_TRUE(imageCard.imageSupport());
    EXPECT_FALSE(imageCard.textSupport());

    const auto summary = framework::fromJson<SummaryMessage>(Json::parse(
        R"({"author":{"id":1},"id":"m","returnable":false,"nodeId":1,"categories":"[]","info":{"text":"v","nodeId":3,"nodeType":107,"img":"i","url":"u","contentId":1,"options":[]}})"));
    // A node type with a reader of its own gets that record: the video node's defaults appear.
    EXPECT_EQ(
        summary.toJson()["info"].dump(),
        R"({"text":"v","nodeId":3,"nodeType":107,"img":"i","url":"u","contentId":1,"showControls":true,)"
        R"("autoPlay":true,"looping":true,"options":[]})");

    // A date card drops a chat id it was sent with; collection items compare codes as numbers.
    const auto date = framework::fromJson<DatepickerMessage>(Json::parse(
        R"({"author":{"id":1},"id":"m","returnable":false,"nodeId":2,"chatId":9,"info":{"text":"","nodeId":2,"nodeType":204,"dateType":2,"showType":1,"key":"k"},"content":""})"));
    EXPECT_FALSE(date.toJson().contains("chatId"));
    const auto coll = framework::fromJson<CollNodeData>(Json::parse(
        R"({"text":"x","nodeId":2,"nodeType":224,"items":[{"text":"t","nodeId":3,"nodeType":101.0}]})"));
    ASSERT_EQ(coll.items.size(), 1);
    EXPECT_TRUE(std::dynamic_pointer_cast<TextNodeData>(coll.items[0]));
    EXPECT_EQ(qd::test::failedKey([] {
                  framework::fromJson<CollNodeData>(Json::parse(
                      R"({"text":"x","nodeId":2,"nodeType":224,"items":[{"text":"t","nodeType":201}]})"));
              }),
              QStringLiteral("items[0]"));

    const auto status =
        AdvancedChatStatusMessage::fromJson(Json::parse(R"({"statusType":"SESSION_CREATED"})"));
    EXPECT_TRUE(status.message.isEmpty());
    EXPECT_TRUE(status.metadata.empty());
    EXPECT_THROW(AdvancedChatStatusMessage::fromJson(Json::parse(R"({"sessionId":5})")),
                 framework::JsonError);
}

TEST(ChatMessages, EqualityFollowsEachRecordsFields) {
    TableInfoMessage a;
    a.chatId = 3;
    a.title = QStringLiteral("t");
    TableInfoMessage b = a;
    b.id = QStringLiteral("other");
    b.taskId = 9;
    EXPECT_EQ(a, b);

    StreamTextMessage s1;
    StreamTextMessage s2 = s1;
    s2.type = 999;
    EXPECT_EQ(s1, s2);

    RestingMessage r1;
    RestingMessage r2 = r1;
    r2.type = 999;
    EXPECT_FALSE(r1 == r2);
}

TEST(LocalCard, KindTexts) {
    EXPECT_EQ(localCardKindText(LocalCardKind::start), QStringLiteral("LocalCardKind.start"));
    EXPECT_EQ(localCardKindText(LocalCardKind::end), QStringLiteral("LocalCardKind.end"));
    EXPECT_EQ(localCardKindText(LocalCardKind::completed), QStringLiteral("LocalCardKind.completed"));
}

TEST(ChatMessages, StreamsFoldTheirChunks) {
    StreamTextMessage text;
    text.append(QStringLiteral("```markdown\n# a\n```"));
    EXPECT_EQ(text.content, QStringLiteral("\n# a\n"));
    text.append(QStringLiteral("```shell\nls\n```"));
    EXPECT_EQ(text.content, QStringLiteral("\n# a\nshell\nls\n"));

    StreamReasonMessage reason;
    reason.append(QStringLiteral("```x"));
    EXPECT_EQ(reason.content, QStringLiteral("```x"));

    StreamAsrMessage asr;
    asr.update(QStringLiteral("A"), QString(), 2);
    asr.update(QStringLiteral("B"), QString(), 2);
    asr.update(QString(), QStringLiteral("C"), 1);
    EXPECT_EQ(asr.content(), QStringLiteral("ABC"));
    asr.update(QStringLiteral("D"), QString(), 2);
    EXPECT_EQ(asr.content(), QStringLiteral("ABD"));
    EXPECT_TRUE(asr.tempContent.isEmpty());
}

// Codes repeat across families: the history factory knows nine, every other code (including the
// shared 0, 123, 215, 507 and 508) gives the fallback record, and the family reader the caller
// picks decides the rest.
TEST(MessageHistoryFactory, DispatchesByExactCode) {
    struct Case {
        const char* json;
        const char* kind;  // typeid-free: the written key set tells the class
        qint64 type;
    };
    const Case cases[] = {
        {R"({"type":100,"author":{"id":1},"id":"m","returnable":false,"content":"c"})", "text", 100},
        {R"({"type":400,"author":{"id":1},"id":"m","content":"c"})", "cardText", 400},
        {R"({"type":130,"author":{"id":1},"id":"m","returnable":false,"nodeId":1,"options":[]})", "markdown",
         130},
        {R"({"type":132,"author":{"id":1},"id":"m","content":"c","isStop":true})", "streamText", 132},
        {R"({"type":146,"author":{"id":1},"id":"m","content":"c","isStop":true})", "streamReason", 146},
        {R"({"type":200,"author":{"id":1},"id":"m","returnable":false,"nodeId":1,"multiple":false,"options":[]})",
         "options", 200},
        {R"({"type":203,"author":{"id":1},"id":"m","info":{"text":"","nodeId":1,"nodeType":201}})", "input",
         203},
        {R"({"type":7,"author":{"id":1},"id":"m","name":"n","size":1,"uri":"u"})", "image", 7},
        {R"({"type":8,"author":{"id":1},"id":"m","name":"n","size":1,"url":"u"})", "gif", 8},
        {R"({"type":0,"author":{"id":1},"id":"m"})", "unsupported", 0},
        {R"({"type":123,"author":{"id":1},"id":"m","title":"t"})", "unsupported", 123},
        {R"({"type":215,"author":{"id":1},"id":"m"})", "unsupported", 215},
        {R"({"type":507,"author":{"id":1},"id":"m","content":"c"})", "unsupported", 507},
        {R"({"type":508,"author":{"id":1},"id":"m","page":"","navigateTo":false,"navigateBack":true})",
         "unsupported", 508},
    };
    const std::map<std::string, std::function<bool(const MessageBody&)>> kinds{
        {"text", [](const MessageBody& m) { return dynamic_cast<const TextMessage*>(&m) != nullptr; }},
        {"cardText",
         [](const MessageBody& m) { return dynamic_cast<const CardTextMessage*>(&m) != nullptr; }},
        {"markdown",
         [](const MessageBody& m) { return dynamic_cast<const MarkdownMessage*>(&m) != nullptr; }},
        {"streamText",
         [](const MessageBody& m) { return dynamic_cast<const StreamTextMessage*>(&m) != nullptr; }},
        {"streamReason",
         [](const MessageBody& m) { return dynamic_cast<const StreamReasonMessage*>(&m) != nullptr; }},
        {"options", [](const MessageBody& m) { return dynamic_cast<const OptionsMessage*>(&m) != nullptr; }},
        {"input", [](const MessageBody& m) { return dynamic_cast<const InputMessage*>(&m) != nullptr; }},
        {"image", [](const MessageBody& m) { return dynamic_cast<const ImageMessage*>(&m) != nullptr; }},
        {"gif", [](const MessageBody& m) { return dynamic_cast<const GifMessage*>(&m) != nullptr; }},
        {"unsupported",
         [](const MessageBody& m) { return dynamic_cast<const UnsupportedMessage*>(&m) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const MessagePtr message = MessageBody::fromJson(Json::parse(c.json));
        ASSERT_TRUE(message);
        EXPECT_TRUE(kinds.at(c.kind)(*message));
        EXPECT_EQ(message->type, c.type);
    }
    // The same codes read by their own family's reader.
    EXPECT_EQ(framework::fromJson<TableInfoMessage>(Json::parse(cases[10].json)).title, QStringLiteral("t"));
    EXPECT_TRUE(framework::fromJson<RedirectActionMessage>(Json::parse(cases[13].json)).navigateBack);
    EXPECT_EQ(framework::fromJson<TextSelectionMessage>(Json::parse(cases[12].json)).type, 507);

    // The card text read directly carries its reader default.
    EXPECT_EQ(
        framework::fromJson<CardTextMessage>(Json::parse(R"({"author":{"id":1},"id":"m","content":"c"})"))
            .type,
        100);
    // The factory wants an integer code; the image reader alone takes 7.0.
    EXPECT_THROW(MessageBody::fromJson(
                     Json::parse(R"({"type":7.0,"author":{"id":1},"id":"m","name":"n","size":1,"uri":"u"})")),
                 framework::JsonError);
    EXPECT_EQ(framework::fromJson<ImageMessage>(
                  Json::parse(R"({"type":7.0,"author":{"id":1},"id":"m","name":"n","size":1,"uri":"u"})"))
                  .type,
              7);
    EXPECT_THROW(MessageBody::fromJson(Json::parse(R"({"author":{"id":1},"id":"m"})")), framework::JsonError);
    // The fallback still needs its author and id.
    EXPECT_THROW(MessageBody::fromJson(Json::parse(R"({"type":131,"id":"m"})")), framework::JsonError);
}

}  // namespace
}  // namespace qd::models
