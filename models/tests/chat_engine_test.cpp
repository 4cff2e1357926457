#include "models/engine/chat_engine.h"
#include "framework/core/clock.h"
#include "framework/core/errors.h"
#include "framework/data/network/socket_data.h"
#include "models/tests/flow_fixtures.h"
#include "testing/event_recorder.h"
#include "testing/fake_clock.h"
#include "testing/run_task.h"

#include <QUuid>

#include <gtest/gtest.h>

namespace qd::models {
namespace {

using framework::Json;
using framework::SocketData;
using test::flowJson;

const QString kTopic = QStringLiteral("onSocketMsg_11");
using AnswersByDim = framework::OrderedMap<QString, QList<NextQuizData>>;

// An engine over a graph with recording callbacks; settle answers after `settleDelayMs` of the
// fake clock (0: at once).
class EngineRig {
public:
    explicit EngineRig(const std::vector<test::FlowNode>& nodes, qint64 chatId = -1)
        : flow(std::make_shared<ChatFlowInfo>(framework::fromJson<ChatFlowInfo>(flowJson(nodes)))),
          engine(
              chatId, ChatFlowContext(-1, -1), flow,
              [this](QuizResultSaveItem item) { return finish(this, std::move(item)); },
              [this](AnswersByDim byDim, QList<ChatNodeInfo> all) {
                  return settle(this, std::move(byDim), std::move(all));
              },
              clock) {}

    bool act(const QString& type, std::optional<QString> data = std::nullopt) {
        return qd::test::runTask(engine.userAction(type, std::move(data)));
    }
    // The bodies published on "onSocketMsg_11" since the last call.
    QList<SocketData> published() {
        QList<SocketData> out;
        for (const QVariant& v : recorder.arguments(kTopic)) {
            out << v.value<SocketData>();
        }
        recorder.clear();
        return out;
    }
    static QString answer(qint64 nodeId, const char* dim, double score = 1) {
        return QString::fromStdString(test::answerText(nodeId, dim, score).dump());
    }

    static QCoro::Task<void> finish(EngineRig* rig, QuizResultSaveItem item) {
        ++rig->finishCalls;
        rig->finished = item;
        if (rig->finishDelayMs > 0) {
            co_await framework::sleepFor(rig->clock, rig->finishDelayMs);
        }
    }
    static QCoro::Task<QList<QuizExplainItemData>> settle(EngineRig* rig, AnswersByDim byDim,
                                                          QList<ChatNodeInfo> all) {
        ++rig->settleCalls;
        rig->settledDims = byDim.keys();
        rig->settledNodeCount = all.size();
        if (rig->settleDelayMs > 0) {
            co_await framework::sleepFor(rig->clock, rig->settleDelayMs);
        }
        if (rig->settleFails) {
            throw framework::Error(QStringLiteral("settle refused"));
        }
        QuizExplainItemData dim;
        dim.dimId = QStringLiteral("odd");
        dim.score = 80;
        co_return QList<QuizExplainItemData>{dim};
    }

    qd::test::FakeClock clock;
    qd::test::EventRecorder recorder{{kTopic, QStringLiteral("onSocketMsg_11_57"), QStringLiteral("toast")}};
    std::shared_ptr<ChatFlowInfo> flow;
    ChatEngine engine;
    int settleCalls = 0;
    int finishCalls = 0;
    int settleDelayMs = 0;
    int finishDelayMs = 0;
    bool settleFails = false;
    QStringList settledDims;
    qsizetype settledNodeCount = 0;
    std::optional<QuizResultSaveItem> finished;
};

std::vector<test::FlowNode> questionnaire() {
    return {
        {1, test::startData(1), {2}}, {2, test::textData(2), {3}}, {3, test::radioData(3), {4}},
        {4, test::radioData(4), {5}}, {5, test::endData(5), {}},
    };
}

TEST(ChatEngine, WalksStartTextTwoQuestionsAndEnd) {
    EngineRig rig(questionnaire());
    EXPECT_EQ(rig.engine.context.total, 2);
    EXPECT_FALSE(qd::test::runTask(rig.engine.startNext()));
    EXPECT_TRUE(rig.published().isEmpty());
    EXPECT_EQ(rig.flow->cursor()->id, 1);

    ASSERT_TRUE(rig.act(QStringLiteral("trigger_next")));
    auto sent = rig.published();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].cmd(), 11133);
    EXPECT_EQ(sent[0].type(), -1);
    const Json& card = sent[0].json();
    EXPECT_EQ(card["type"], 400);
    EXPECT_EQ(card["content"], "hello");
    EXPECT_EQ(card["options"][0]["text"], "继续");
    EXPECT_EQ(card["options"][0]["type"], "trigger_next");
    EXPECT_EQ(QUuid::fromString(QString::fromStdString(card["id"].get<std::string>())).version(),
              QUuid::Random);
    EXPECT_EQ(card["author"]["id"], -1);
    EXPECT_EQ(card["author"]["sendObj"], 1);
    EXPECT_FALSE(card["showImg"].get<bool>());

    ASSERT_TRUE(rig.act(QStringLiteral("trigger_next")));
    sent = rig.published();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].cmd(), 11163);
    EXPECT_EQ(sent[0].json()["type"], 211);
    EXPECT_EQ(sent[0].json()["cur"], 0);
    EXPECT_EQ(sent[0].json()["total"], 2);
    EXPECT_EQ(sent[0].json()["label"], "下一步");
    EXPECT_FALSE(sent[0].json()["returnable"].get<bool>());

    ASSERT_TRUE(rig.act(QStringLiteral("next_ques"), EngineRig::answer(3, "odd")));
    sent = rig.published();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].json()["nodeId"], 4);
    EXPECT_EQ(sent[0].json()["cur"], 1);
    EXPECT_TRUE(sent[0].json()["returnable"].get<bool>());

    // Back from the second question: the first again, its answer forgotten.
    ASSERT_TRUE(rig.act(QStringLiteral("trigger_back"), QStringLiteral("4")));
    sent = rig.published();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].json()["nodeId"], 3);
    EXPECT_EQ(rig.engine.context.index, 0);
    EXPECT_FALSE(rig.engine.context.scores.contains(3));
    EXPECT_TRUE(rig.engine.context.resultMap.value(QStringLiteral("odd"))->isEmpty());

    ASSERT_TRUE(rig.act(QStringLiteral("next_ques"), EngineRig::answer(3, "odd")));
    rig.published();
    ASSERT_TRUE(rig.act(QStringLiteral("next_ques"), EngineRig::answer(4, "even")));
    sent = rig.published();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(rig.engine.context.index, 2);
    const Json& end = sent[0].json();
    EXPECT_EQ(end["text"], "恭喜完成🎉");
    EXPECT_EQ(end["options"][0]["text"], "结束");
    EXPECT_EQ(end["options"][0]["type"], "bye");
    EXPECT_FALSE(end["showImg"].get<bool>());
    EXPECT_FALSE(end["img"].get<std::string>().empty());

    // The end of the chain: nothing more, and the server takes the action.
    EXPECT_FALSE(rig.act(QStringLiteral("trigger_next")));

    ASSERT_TRUE(rig.act(QStringLiteral("bye")));
    sent = rig.published();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(
        sent[0].json().dump(),
        R"({"author":{"nickName":"","id":-1,"imageUrl":"","sendObj":1},"timestamp":null,"id":"","sendObj":null,)"
        R"("type":0,"page":"","navigateTo":false,"navigateBack":true})");
    EXPECT_TRUE(rig.engine.context.scores.isEmpty());
    EXPECT_EQ(rig.engine.context.index, 0);
}

TEST(ChatEngine, AnswersAreScoredOnceAndOddActionsAreTold) {
    EngineRig rig(questionnaire());
    qd::test::runTask(rig.engine.startNext());
    rig.act(QStringLiteral("trigger_next"));
    rig.act(QStringLiteral("trigger_next"));
    ASSERT_TRUE(rig.act(QStringLiteral("next_ques"), EngineRig::answer(3, "odd")));
    rig.published();
    EXPECT_FALSE(rig.act(QStringLiteral("next_ques"), EngineRig::answer(3, "odd")));
    EXPECT_EQ(rig.recorder.arguments(QStringLiteral("toast")).value(0).toString(),
              QStringLiteral("发生未知错误,请退出重试~"));
    EXPECT_EQ(rig.engine.context.scores.size(), 1);

    // An empty answer scores nothing and still moves on.
    rig.flow->fixCursorById(3);
    ASSERT_TRUE(rig.act(QStringLiteral("next_ques"), QString()));
    EXPECT_EQ(rig.published().size(), 1);
    EXPECT_EQ(rig.engine.context.scores.size(), 1);

    EXPECT_TRUE(rig.act(QStringLiteral("trigger_refresh")));
    EXPECT_FALSE(rig.act(QStringLiteral("wave")));
    EXPECT_FALSE(rig.act(QStringLiteral("trigger_back"), QStringLiteral("x")));
    EXPECT_TRUE(rig.published().isEmpty());
    EXPECT_THROW(rig.act(QStringLiteral("next_ques"), QStringLiteral("[1]")), framework::JsonError);
}

TEST(ChatEngine, PublishesOnTheChatTopicOnlyForAKnownChat) {
    for (const qint64 chatId : {-1LL, 0LL, 57LL}) {
        SCOPED_TRACE(chatId);
        EngineRig rig(questionnaire(), chatId);
        qd::test::runTask(rig.engine.startNext());
        rig.act(QStringLiteral("trigger_next"));
        EXPECT_EQ(rig.recorder.count(kTopic), 1);
        EXPECT_EQ(rig.recorder.count(QStringLiteral("onSocketMsg_11_57")), chatId == 57 ? 1 : 0);
    }
}

TEST(ChatEngine, GuideSettleReportAndFinish) {
    EngineRig rig({
        {1, test::startData(1), {2}},
        {2, test::guideData(2, "think of last week"), {3}},
        {3, test::radioData(3), {4}},
        {4, test::settleData(4), {5}},
        {5, test::dimsReportData(5), {6}},
        {6, test::finishData(6), {}},
    });
    qd::test::runTask(rig.engine.startNext());
    ASSERT_TRUE(rig.act(QStringLiteral("trigger_next")));
    auto sent = rig.published();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].json()["nodeId"], 3);
    EXPECT_EQ(sent[0].json()["info"]["guidelines"], "think of last week");

    ASSERT_TRUE(rig.act(QStringLiteral("next_ques"), EngineRig::answer(3, "odd")));
    sent = rig.published();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(rig.settleCalls, 1);
    EXPECT_EQ(rig.settledDims, QStringList{QStringLiteral("odd")});
    EXPECT_EQ(rig.settledNodeCount, 6);
    const Json& report = sent[0].json();
    EXPECT_EQ(report["type"], 202);
    EXPECT_EQ(report["mode"], 2);
    EXPECT_EQ(report["dims"][0]["score"], 80);
    EXPECT_TRUE(report["showScoreBar"].get<bool>());

    // The finish node hands the results over, publishes nothing, and lets the server go on.
    EXPECT_FALSE(rig.act(QStringLiteral("trigger_next")));
    EXPECT_EQ(rig.finishCalls, 1);
    ASSERT_TRUE(rig.finished);
    EXPECT_EQ(rig.finished->scores.size(), 1);
    EXPECT_EQ(rig.finished->results.size(), 1);
    EXPECT_TRUE(rig.published().isEmpty());
}

TEST(ChatEngine, AnswersKeepTheirArrivalOrderThroughSettleAndFinish) {
    // Node and dimension ids that sort the other way round from the order they are asked in.
    const auto question = [](qint64 id, const char* dim) {
        Json data = test::radioData(id);
        data["dimId"] = dim;
        return data;
    };
    EngineRig rig({
        {1, test::startData(1), {9}},
        {9, question(9, "zeta"), {4}},
        {4, question(4, "alpha"), {7}},
        {7, question(7, "zeta"), {2}},
        {2, test::settleData(2), {3}},
        {3, test::finishData(3), {}},
    });
    qd::test::runTask(rig.engine.startNext());
    rig.act(QStringLiteral("trigger_next"));
    rig.act(QStringLiteral("next_ques"), EngineRig::answer(9, "zeta"));
    rig.act(QStringLiteral("next_ques"), EngineRig::answer(4, "alpha"));
    // A step back and the same answer again: it keeps its place after the one before it.
    ASSERT_TRUE(rig.act(QStringLiteral("trigger_back"), QStringLiteral("7")));
    EXPECT_EQ(rig.engine.context.scores.keys(), (QList<qint64>{9}));
    rig.act(QStringLiteral("next_ques"), EngineRig::answer(4, "alpha"));
    rig.act(QStringLiteral("next_ques"), EngineRig::answer(7, "zeta"));

    EXPECT_EQ(rig.settleCalls, 1);
    EXPECT_EQ(rig.settledDims, (QStringList{QStringLiteral("zeta"), QStringLiteral("alpha")}));
    ASSERT_TRUE(rig.finished);
    EXPECT_EQ(rig.finished->scores.keys(), (QList<qint64>{9, 4, 7}));
    EXPECT_EQ(rig.finished->resultMap.keys(), (QStringList{QStringLiteral("zeta"), QStringLiteral("alpha")}));
    const QList<NextQuizData> zeta = *rig.finished->resultMap.value(QStringLiteral("zeta"));
    ASSERT_EQ(zeta.size(), 2);
    EXPECT_EQ(zeta[0].nodeId, 9);
    EXPECT_EQ(zeta[1].nodeId, 7);
    EXPECT_TRUE(rig.finished->toString().startsWith(QStringLiteral(R"(QuizResultSaveItem{scores: {"9":)")))
        << rig.finished->toString().toStdString();
    EXPECT_EQ(framework::toJson(rig.finished->resultMap).dump().find("zeta"), 2u);
}

TEST(ChatEngine, ActionsWhileSettlingAreIgnoredAndReportedHandled) {
    EngineRig rig({
        {1, test::startData(1), {2}},
        {2, test::radioData(2), {3}},
        {3, test::settleData(3), {4}},
        {4, test::dimsReportData(4), {}},
    });
    rig.settleDelayMs = 500;
    qd::test::runTask(rig.engine.startNext());
    rig.act(QStringLiteral("trigger_next"));
    rig.published();

    QCoro::Task<bool> answering =
        rig.engine.userAction(QStringLiteral("next_ques"), EngineRig::answer(2, "even"));
    EXPECT_TRUE(rig.engine.isAwaitingCallback());
    EXPECT_TRUE(rig.act(QStringLiteral("trigger_next")));
    EXPECT_TRUE(rig.act(QStringLiteral("next_ques"), EngineRig::answer(2, "even")));
    EXPECT_EQ(rig.settleCalls, 1);
    EXPECT_TRUE(rig.published().isEmpty());

    rig.clock.advance(500);
    EXPECT_TRUE(qd::test::runTask(answering));
    EXPECT_FALSE(rig.engine.isAwaitingCallback());
    EXPECT_EQ(rig.settleCalls, 1);
    const auto sent = rig.published();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].json()["type"], 202);
}

TEST(ChatEngine, AFailedSettleIsReportedAndNotRepeated) {
    EngineRig rig({
        {1, test::startData(1), {2}},
        {2, test::radioData(2), {3}},
        {3, test::settleData(3), {4}},
        {4, test::dimsReportData(4), {}},
    });
    rig.settleFails = true;
    qd::test::runTask(rig.engine.startNext());
    rig.act(QStringLiteral("trigger_next"));
    rig.published();
    EXPECT_THROW(rig.act(QStringLiteral("next_ques"), EngineRig::answer(2, "even")), framework::Error);
    EXPECT_FALSE(rig.engine.isAwaitingCallback());
    EXPECT_TRUE(rig.engine.context.results.isEmpty());
    EXPECT_EQ(rig.flow->cursor()->id, 3);
    // The next step goes on after the settle node without settling again.
    ASSERT_TRUE(rig.act(QStringLiteral("trigger_next")));
    EXPECT_EQ(rig.settleCalls, 1);
    EXPECT_EQ(rig.published().size(), 1);
}

TEST(ChatEngine, ActionsWhileFinishingAreIgnoredAndReportedHandled) {
    EngineRig rig({{1, test::startData(1), {2}}, {2, test::finishData(2), {}}});
    rig.finishDelayMs = 200;
    qd::test::runTask(rig.engine.startNext());

    QCoro::Task<bool> finishing = rig.engine.userAction(QStringLiteral("trigger_next"), std::nullopt);
    EXPECT_TRUE(rig.act(QStringLiteral("trigger_next")));
    EXPECT_TRUE(rig.act(QStringLiteral("bye")));
    EXPECT_EQ(rig.finishCalls, 1);
    EXPECT_TRUE(rig.published().isEmpty());

    rig.clock.advance(200);
    EXPECT_FALSE(qd::test::runTask(finishing));
    EXPECT_EQ(rig.finishCalls, 1);
    // Once it has finished, actions are the engine's again.
    EXPECT_TRUE(rig.act(QStringLiteral("trigger_refresh")));
    EXPECT_FALSE(rig.act(QStringLiteral("trigger_next")));
}

TEST(ChatEngine, BranchCountsTheQuestionsOfTheChainWalked) {
    // 2 leads to 3 and 4; the walk takes 3, so progress ends at 2 of 2.
    EngineRig rig({
        {1, test::startData(1), {2}},
        {2, test::radioData(2), {3, 4}},
        {3, test::radioData(3), {5}},
        {4, test::radioData(4), {5}},
        {5, test::endData(5), {}},
    });
    EXPECT_EQ(rig.engine.context.total, 2);
    EXPECT_EQ(rig.flow->currentBranchNodesCount(), 3);
    qd::test::runTask(rig.engine.startNext());
    rig.act(QStringLiteral("trigger_next"));
    rig.act(QStringLiteral("next_ques"), EngineRig::answer(2, "even"));
    auto sent = rig.published();
    EXPECT_EQ(sent.last().json()["nodeId"], 3);
    rig.act(QStringLiteral("next_ques"), EngineRig::answer(3, "odd"));
    EXPECT_EQ(rig.engine.context.index, rig.engine.context.total);
}

TEST(ChatEngine, ACycleOfSkippedNodesEndsTheStep) {
    // 2 -> 3 -> 2: two guides that lead into each other show nothing, forever, unless stopped.
    EngineRig rig({
        {1, test::startData(1), {2}},
        {2, test::guideData(2, "a"), {3}},
        {3, test::guideData(3, "b"), {2}},
    });
    qd::test::runTask(rig.engine.startNext());
    EXPECT_FALSE(rig.act(QStringLiteral("trigger_next")));
    EXPECT_TRUE(rig.published().isEmpty());

    // A cycle through a question still shows the question on each pass.
    EngineRig loop({
        {1, test::startData(1), {2}},
        {2, test::radioData(2), {3}},
        {3, test::guideData(3, "again"), {2}},
    });
    qd::test::runTask(loop.engine.startNext());
    ASSERT_TRUE(loop.act(QStringLiteral("trigger_next")));
    ASSERT_TRUE(loop.act(QStringLiteral("trigger_next")));
    const auto sent = loop.published();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[1].json()["info"]["guidelines"], "again");
}

TEST(ChatEngine, MarksOfExercisesAreStampedWithTheClock) {
    Json rest = test::base(2, 156, "rest");
    rest["img"] = "r.png";
    rest["seconds"] = 30;
    rest["marks"] = Json::array({Json{{"type", 1}, {"text", "in"}}, Json{{"type", 2}, {"text", "out"}}});
    Json report = test::base(3, 469, "");
    report["reportType"] = 1;
    report["duration"] = 30;
    EngineRig rig({{1, test::startData(1), {2}}, {2, rest, {3}}, {3, report, {}}});
    qd::test::runTask(rig.engine.startNext());
    ASSERT_TRUE(rig.act(QStringLiteral("trigger_next")));
    auto sent = rig.published();
    EXPECT_EQ(sent[0].json()["timestamp"], qd::test::FakeClock::kDefaultStartMs);
    rig.clock.advance(30000);
    ASSERT_TRUE(rig.act(QStringLiteral("trigger_next")));
    sent = rig.published();
    const Json& marks = sent[0].json()["marks"];
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0]["text"], "in");
    EXPECT_EQ(marks[1]["text"], "out");
    EXPECT_EQ(marks[1]["timestamp"].get<qint64>() - marks[0]["timestamp"].get<qint64>(), 30000);
}

}  // namespace
}  // namespace qd::models
