#include "framework/core/errors.h"
#include "models/nodes/control_node_data.h"
#include "models/nodes/matrix_item_data.h"
#include "models/nodes/nav_node_data.h"
#include "models/nodes/node_factories.h"
#include "models/nodes/question_node_data.h"
#include "testing/record_test_support.h"

#include <gtest/gtest.h>

#include <QSet>

namespace qd::models {
namespace {

using framework::Json;

struct GoldenCase {
    const char* name;
    const char* json;  // compact, in writer order
};

// Each text is what its class writes: flow factory read, then written, gives the same bytes.
const GoldenCase kFlowGoldens[] = {
    {"text", R"({"text":"hi","nodeId":3,"nodeType":101})"},
    {"start", R"({"text":"s","nodeId":1,"nodeType":115,"theme":1,"executeMode":2})"},
    {"end", R"({"text":"e","nodeId":9,"nodeType":116})"},
    {"finish", R"({"text":"f","nodeId":9,"nodeType":328})"},
    {"fun", R"({"text":"f","nodeId":9,"nodeType":302,"targetId":4,"targetValue":"v","operator":">"})"},
    {"radio", R"({"text":"q","nodeId":5,"nodeType":209,"key":"","jsonId":12,"dimId":"d1","guidelines":null,)"
              R"("options":[{"nodeId":1,"text":"a","score":3.0,"index":0}]})"},
    {"fill",
     R"({"text":"q","nodeId":6,"nodeType":213,"jsonId":12,"dimId":"d1","guidelines":"g","options":[],)"
     R"("score":null,"referenceText":null,"max":20,"maxLines":null})"},
    {"guide", R"({"text":"read this","nodeId":7,"nodeType":334})"},
    {"settle",
     R"({"text":"","nodeId":8,"nodeType":308,"dims":[{"explain":"","originalTotal":10,"original":0,)"
     R"("result":"","dimId":"d1","score":0,"text":"","testTotal":null,"value":null,"settleType":1,)"
     R"("addition":null}],"showScoreBar":false})"},
    {"select",
     R"({"text":"","nodeId":2,"nodeType":200,"key":"k","max":2,"style":"s","options":[{"text":"a",)"
     R"("subtext":null,"type":"multi","key":null,"value":"1","action":null,"icon":null,"dimId":null,)"
     R"("required":null,"options":null}]})"},
    {"input",
     R"({"text":"","nodeId":2,"nodeType":201,"inputType":null,"responsive":null,"placeholder":"p",)"
     R"("action":null,"key":null,"max":null,"maxLines":null,"options":null,"dims":["a"],"supports":[1,9],)"
     R"("scannerAble":false,"required":true})"},
    {"slider",
     R"({"text":"","nodeId":2,"nodeType":206,"sliderType":1,"max":10.0,"min":0.0,"left":"l","right":"r",)"
     R"("step":1,"key":"k","value":5.0,"start":0.0,"end":10.0})"},
    {"datepicker", R"({"text":"","nodeId":2,"nodeType":204,"dateType":2,"showType":1,"key":"k"})"},
    {"breath",
     R"({"text":"b","nodeId":4,"nodeType":140,"marks":[{"type":1,"text":"in","value":null,"timestamp":0,)"
     R"("nodeType":140}],"key":"","backgroundColor":"#fff","img":"i","steps":[{"type":"inhale",)"
     R"("position":"nose","seconds":4,"milliseconds":0}],"seconds":60})"},
    {"resting", R"({"text":"r","nodeId":4,"nodeType":156,"marks":[],"img":"i","seconds":30})"},
    {"arithmetic",
     R"({"text":"a","nodeId":4,"nodeType":212,"marks":[],"left":{"start":1,"end":9},"right":{"start":3,)"
     R"("end":3},"operator":1,"totalTimer":10,"totalSeconds":60,"perSeconds":6})"},
    {"dimsReport", R"({"text":"","nodeId":4,"nodeType":351,"jsonId":1,"img":"","dims":[],"options":null})"},
    {"psyReport", R"({"text":"","nodeId":4,"nodeType":469,"reportType":1,"duration":30,"options":null})"},
    {"navCategory", R"({"text":"A","nodeId":4,"nodeType":327,"fixedNodeId":40,"index":0})"},
    {"navQuiz",
     R"({"text":"t","nodeId":4,"nodeType":330,"jsonId":null,"img":null,"tableType":null,"navType":1,)"
     R"("modeType":2,"contentType":null,"intro":null,"minutes":"5","stars":4})"},
    {"navTools", R"({"text":"t","nodeId":4,"nodeType":326,"jsonId":3,"img":"i","tableType":1,"navType":1,)"
                 R"("modeType":2,"contentType":1,"intro":"x","minutes":null,"stars":0})"},
};

TEST(FlowNodeData, GoldenTextsReadAndWriteTheSameBytes) {
    for (const GoldenCase& c : kFlowGoldens) {
        SCOPED_TRACE(c.name);
        const NodeDataPtr node = flowNodeData(Json::parse(c.json));
        ASSERT_TRUE(node);
        EXPECT_EQ(node->toJson().dump(), c.json);
        EXPECT_EQ(node->clone()->toJson().dump(), c.json);
    }
}

TEST(FlowNodeData, MissingAndMistypedKeysNameTheKey) {
    struct Case {
        const char* json;
        const char* key;
    };
    const Case cases[] = {
        {R"({"nodeId":5,"nodeType":209,"jsonId":1,"dimId":"d","options":[]})", "text"},
        {R"({"text":"q","nodeId":5,"nodeType":209,"dimId":"d","options":[]})", "jsonId"},
        {R"({"text":"q","nodeId":5,"nodeType":209,"jsonId":1,"dimId":"d","options":[{"nodeId":1,"text":"a"}]})",
         "options[0].score"},
        {R"({"text":"q","nodeId":"5","nodeType":101})", "nodeId"},
        {R"({"text":"q","nodeId":5,"nodeType":302,"targetId":1,"targetValue":"v"})", "operator"},
        {R"({"text":"t","nodeId":4,"nodeType":330,"navType":1,"modeType":2,"stars":4,"minutes":5})",
         "minutes"},
        {R"({"text":"t","nodeId":4,"nodeType":330,"navType":1,"modeType":2})", "stars"},
        {R"({"text":"b","nodeId":4,"nodeType":140,"backgroundColor":"c","img":"i","steps":[{"type":"hold"}],"seconds":1})",
         "steps[0].position"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(test::failedKey([&] { flowNodeData(Json::parse(c.json)); }), QString::fromLatin1(c.key));
    }
}

TEST(FlowNodeData, DefaultsOfOptionalKeys) {
    const auto start = flowNodeData(Json::parse(R"({"text":"s","nodeId":1,"nodeType":115})"));
    EXPECT_EQ(start->toJson().dump(), R"({"text":"s","nodeId":1,"nodeType":115,"theme":1,"executeMode":1})");

    const auto input = std::dynamic_pointer_cast<InputNodeData>(
        flowNodeData(Json::parse(R"({"text":"","nodeId":1,"nodeType":201})")));
    ASSERT_TRUE(input);
    EXPECT_FALSE(input->scannerAble);
    EXPECT_TRUE(input->required);
    EXPECT_FALSE(input->voiceSupportOnly());
    for (const auto& [supports, voiceOnly] :
         std::vector<std::pair<QList<qint64>, bool>>{{{10, 10}, true}, {{1, 10}, false}, {{}, false}}) {
        input->supports = supports;
        EXPECT_EQ(input->voiceSupportOnly(), voiceOnly);
    }

    // The plain readers ignore "marks"; the exercise readers take them.
    const auto text = flowNodeData(
        Json::parse(R"({"text":"t","nodeId":1,"nodeType":101,"marks":[{"type":1,"text":"x"}]})"));
    EXPECT_FALSE(text->hasMark(1));
    const auto rest = flowNodeData(Json::parse(
        R"({"text":"t","nodeId":1,"nodeType":156,"marks":[{"type":1,"text":"x"}],"img":"","seconds":1})"));
    EXPECT_TRUE(rest->hasMark(1));
    EXPECT_FALSE(rest->hasMark(2));
    const MarkItemNodeData fresh = rest->getMark(2);
    EXPECT_EQ(fresh.type, 2);
    EXPECT_EQ(fresh.timestamp, 0);
    EXPECT_EQ(rest->marks.size(), 1);
    EXPECT_EQ(rest->getMark(1).toString(),
              QStringLiteral("MarkItemNodeData{type: 1, text: x, timestamp: 0}"));

    // Select needs its guidelines; radio does not.
    EXPECT_EQ(
        test::failedKey([] {
            matrixCellNodeData(
                208,
                Json::parse(R"({"text":"q","nodeId":5,"nodeType":208,"jsonId":1,"dimId":"d","options":[]})"));
        }),
        QStringLiteral("guidelines"));
    const auto radio = flowNodeData(
        Json::parse(R"({"text":"q","nodeId":5,"nodeType":209,"jsonId":12.9,"dimId":"d","options":[]})"));
    EXPECT_EQ(std::dynamic_pointer_cast<QuizRadioNodeData>(radio)->jsonId, 12);
}

TEST(FlowNodeData, FactoriesDispatchByCode) {
    struct Case {
        const char* json;
        bool flow;    // the flow factory builds it
        bool matrix;  // a matrix cell of the same code builds it
    };
    const Case cases[] = {
        {R"({"text":"t","nodeId":1,"nodeType":142})", true, false},
        {R"({"text":"q","nodeId":5,"nodeType":207,"jsonId":1,"dimId":"d","max":1,"min":0,"left":"l","right":"r","coe":1,"step":1,"value":0})",
         false, true},
        {R"({"text":"q","nodeId":5,"nodeType":208,"jsonId":1,"dimId":"d","guidelines":"g","options":[]})",
         false, true},
        {R"({"text":"q","nodeId":5,"nodeType":209,"jsonId":1,"dimId":"d","options":[]})", true, true},
        {R"({"text":"x","nodeId":5,"nodeType":500})", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const Json json = Json::parse(c.json);
        EXPECT_EQ(bool(flowNodeData(json)), c.flow);
        EXPECT_EQ(bool(matrixCellNodeData(json["nodeType"].get<qint64>(), json)), c.matrix);
    }
    // No code: nothing; a real or text code: an error.
    EXPECT_FALSE(flowNodeData(Json::parse(R"({"text":"t","nodeId":1})")));
    EXPECT_THROW(flowNodeData(Json::parse(R"({"text":"t","nodeId":1,"nodeType":209.0})")),
                 framework::JsonError);
    EXPECT_THROW(BaseNodeData::fromJson(Json::parse(R"({"text":"t","nodeId":1,"nodeType":"500"})")),
                 framework::JsonError);

    // The studio factory: a plain node for unknown codes, written with empty marks.
    const auto plain = BaseNodeData::fromJson(
        Json::parse(R"({"text":"a","nodeId":3,"nodeType":500,"marks":[{"type":1,"text":"x"}]})"));
    EXPECT_EQ(plain->toJson().dump(), R"({"text":"a","nodeId":3,"nodeType":500,"marks":[]})");
    // A video node takes its three player flags as true when absent.
    EXPECT_EQ(
        BaseNodeData::fromJson(
            Json::parse(
                R"({"text":"v","nodeId":3,"nodeType":107,"img":"i","url":"u","contentId":1,"options":[]})"))
            ->toJson()
            .dump(),
        R"({"text":"v","nodeId":3,"nodeType":107,"img":"i","url":"u","contentId":1,"showControls":true,)"
        R"("autoPlay":true,"looping":true,"options":[]})");
}

TEST(MatrixItemData, BuildsItsCellOnceAndRetriesUnknownCodes) {
    auto cell = framework::fromJson<MatrixItemData>(Json::parse(
        R"({"text":"c","nodeType":209.0,"nodeData":{"text":"q","nodeId":5,"nodeType":209,"jsonId":1,"dimId":"d","options":[]}})"));
    EXPECT_EQ(cell.nodeType, 209);
    const NodeDataPtr first = cell.info();
    ASSERT_TRUE(first);
    EXPECT_EQ(first.get(), cell.info().get());
    EXPECT_EQ(
        framework::toJson(cell).dump(),
        R"({"text":"c","nodeType":209,"nodeData":{"text":"q","nodeId":5,"nodeType":209,"jsonId":1,"dimId":"d","options":[]}})");
    MatrixItemData other = framework::fromJson<MatrixItemData>(Json::parse(R"({"text":"c","nodeType":500})"));
    EXPECT_FALSE(other.info());
    EXPECT_FALSE(other.info());
}

TEST(NodeRecords, ChoiceAnswerAndBreathingValues) {
    const auto choice =
        framework::fromJson<ChoiceItemData>(Json::parse(R"({"nodeId":1,"text":"a","score":3})"));
    EXPECT_EQ(framework::toJson(choice).dump(), R"({"nodeId":1,"text":"a","score":3.0,"index":0})");

    const char* nested =
        R"({"nodeId":1,"dimId":"d","score":1.5,"index":null,"text":null,"items":[{"nodeId":2,)"
        R"("dimId":"d","score":0.0,"index":1,"text":"x","items":null}]})";
    EXPECT_EQ(framework::toJson(framework::fromJson<NextQuizData>(Json::parse(nested))).dump(), nested);

    // A cycle inhale, hold, exhale: 1 to 2, stays at 2, 2 to 1; a hold after a hold stays low.
    const auto stage = [](const char* type) {
        BreathStageData s;
        s.type = QString::fromLatin1(type);
        return s;
    };
    const BreathStageData inhale = stage("inhale"), hold = stage("hold"), exhale = stage("exhale");
    EXPECT_EQ(inhale.tweenBegin(nullptr), 1);
    EXPECT_EQ(inhale.tweenEnd(nullptr), 2);
    EXPECT_EQ(hold.tweenBegin(&inhale), 2);
    EXPECT_EQ(hold.opacityEnd(&inhale), 1.0);
    EXPECT_EQ(exhale.tweenBegin(nullptr), 2);
    EXPECT_EQ(exhale.opacityEnd(&hold), 0.4);
    EXPECT_EQ(hold.tweenBegin(&hold), 1);
    EXPECT_EQ(hold.opacityBegin(nullptr), 0.4);
    const BreathStageData sigh = stage("sigh");
    EXPECT_EQ(hold.tweenEnd(&sigh), 2);

    RangeItemData fixed{3, 3};
    EXPECT_EQ(fixed.random(), 3);
    RangeItemData range{1, 9};
    QSet<qint64> drawn;
    for (int i = 0; i < 2000 && drawn.size() < 9; ++i) {
        const qint64 v = range.random();
        ASSERT_TRUE(v >= 1 && v <= 9);
        drawn.insert(v);
    }
    EXPECT_EQ(drawn.size(), 9);
}

}  // namespace
}  // namespace qd::models
