#include "framework/core/errors.h"
#include "models/agent/data/action_execution_result.h"
#include "models/agent/data/action_execution_start.h"
#include "models/agent/data/goal_achieved.h"
#include "models/agent/data/llm_request.h"
#include "models/agent/data/llm_response.h"
#include "models/messages/agent_messages.h"
#include "testing/decoder_fixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace qd::models {
namespace {

using framework::Json;

#define AUTHOR R"("author":{"nickName":null,"id":1,"imageUrl":null,"sendObj":null})"

const char* payloadKind(const AgentProcessMessage& event) {
    return event.data->className();
}

AgentProcessMessage event(const std::string& eventType, const std::string& data) {
    return AgentProcessMessage::fromJson(
        Json::parse(R"({"id":"run","eventType":")" + eventType + R"(","data":)" + data + "}"));
}

const std::string kStartA = R"({"action":{"name":"A","description":"","canRerun":false}})";
const std::string kStartB = R"({"action":{"name":"B","description":"","canRerun":true}})";
const std::string kResult =
    R"({"action":{"name":"B","description":"","canRerun":true},"actionStatus":{"runningTime":"1s","status":"ok"},"runningTime":"1s"})";

QStringList actionNames(const AgentReadyMessage& run) {
    QStringList names;
    for (const AgentProcessMessage& e : run.processes) {
        if (const auto* start = dynamic_cast<const ActionExecutionStart*>(e.data.get())) {
            names << QStringLiteral("start ") + start->action.name;
        } else if (dynamic_cast<const ActionExecutionResult*>(e.data.get()) != nullptr) {
            names << QStringLiteral("result");
        } else {
            names << QString::fromLatin1(payloadKind(e));
        }
    }
    return names;
}

AgentReadyMessage emptyRun() {
    return framework::fromJson<AgentReadyMessage>(Json::parse(R"({"author":{"id":1},"id":"run","agentType":2})"));
}

// Each writer gives the keys in its order, and reading the written form gives it back.
TEST(AgentMessages, GoldenReadWrite) {
    struct Case {
        const char* name;
        Json (*roundTrip)(const Json&);
        const char* json;
    };
    const Case cases[] = {
        {"process",
         [](const Json& j) { return AgentProcessMessage::fromJson(j).toJson(); },
         "{" AUTHOR
         R"(,"timestamp":3,"id":"run","sendObj":null,"type":544,"agentType":1,"eventType":"LlmRequestEvent","response":"r","schema":"SYMPTOMS"})"},
        {"ready",
         [](const Json& j) { return framework::fromJson<AgentReadyMessage>(j).toJson(); },
         "{" AUTHOR
         R"(,"timestamp":null,"id":"run","sendObj":null,"type":545,"style":1,"agentType":2,"processes":[{"author":{"nickName":null,"id":-1,"imageUrl":null,"sendObj":null},"timestamp":null,"id":"","sendObj":null,"type":544,"agentType":0,"eventType":"","response":"","schema":""}],"goalAchieved":false})"},
        {"change",
         [](const Json& j) { return framework::fromJson<AgentChangeMessage>(j).toJson(); },
         "{" AUTHOR
         R"(,"timestamp":null,"id":"c","sendObj":7,"type":508,"leftAgent":{"text":"L","nodeId":1,"nodeType":3,"assistantId":"a","img":"i"},"rightAgent":{"text":"R","nodeId":2,"nodeType":3,"assistantId":"b","img":""}})"},
        {"state",
         [](const Json& j) { return framework::fromJson<AgentStateMessage>(j).toJson(); },
         "{" AUTHOR R"(,"timestamp":null,"id":"s","sendObj":null,"type":507,"nodeId":9,"status":"running"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.roundTrip(Json::parse(c.json)).dump(), c.json);
    }
    // The history keeps no agent runs: their codes give the fallback record there.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(dynamic_cast<const UnsupportedMessage*>(MessageBody::fromJson(Json::parse(c.json)).get()));
    }
    // Codes come from each record's reader when "type" is absent.
    EXPECT_EQ(emptyRun().type, 545);
    EXPECT_EQ(framework::fromJson<AgentStateMessage>(
                  Json::parse(R"({"author":{"id":1},"id":"s","nodeId":4,"status":"x"})"))
                  .nodeId,
              4);
}

TEST(AgentMessages, ProcessReaderDefaultsAndPayloads) {
    const AgentProcessMessage bare = AgentProcessMessage::fromJson(Json::object());
    EXPECT_EQ(bare.author, (MessageUser{std::nullopt, -1, std::nullopt, std::nullopt}));
    EXPECT_TRUE(bare.id.isEmpty());
    EXPECT_TRUE(bare.eventType.isEmpty());
    EXPECT_TRUE(bare.response.isEmpty());
    EXPECT_TRUE(bare.schemaName.isEmpty());
    EXPECT_EQ(bare.type, 544);
    EXPECT_STREQ(payloadKind(bare), "ProcessEmpty");
    EXPECT_EQ(AgentProcessMessage::fromJson(Json::parse(R"({"author":null,"id":null})")).author.id, -1);

    struct Case {
        const char* eventType;
        const char* data;
        const char* kind;
    };
    const Case cases[] = {
        {"ProgressUpdateEvent", R"({"goal":{"name":"G","description":"D"}})", "GoalAchieved"},
        {"GoalAchievedEvent", R"({"goal":{"name":"G","description":"D"}})", "GoalAchieved"},
        {"AgentProcessPlanFormulatedEvent", R"({"plan":{"actions":[],"goal":{"name":"G","description":""}}})",
         "PlanFormulated"},
        {"ActionExecutionStartEvent", R"({"action":{"name":"A","description":"","canRerun":false}})",
         "ActionExecutionStart"},
        {"LlmRequestEvent", R"({"prompt":"p"})", "LlmRequest"},
        {"LlmResponseEvent", R"({"response":"t"})", "LlmResponse"},
        {"ObjectBoundEvent", R"({"response":{}})", "ObjectBound"},
        {"llmrequestevent", R"({"prompt":"p"})", "ProcessEmpty"},  // exact case only
        {"", R"({"prompt":"p"})", "ProcessEmpty"},
        // "data" that is not an object, whatever the event type.
        {"GoalAchievedEvent", R"("goal")", "ProcessEmpty"},
        {"LlmRequestEvent", R"("p")", "ProcessEmpty"},
        {"LlmRequestEvent", "null", "ProcessEmpty"},
        // A payload of the wrong shape is the empty payload, never a failure.
        {"LlmRequestEvent", R"({"prompt":5})", "ProcessEmpty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.eventType) + " " + c.data);
        EXPECT_STREQ(payloadKind(event(c.eventType, c.data)), c.kind);
    }
    // The event's own keys of the wrong kind fail the read.
    EXPECT_THROW(AgentProcessMessage::fromJson(Json::parse(R"({"eventType":5})")), framework::JsonError);
    EXPECT_THROW(AgentProcessMessage::fromJson(Json::parse(R"({"schema":[]})")), framework::JsonError);

    // Equality leaves the payload out; the written form has none.
    const AgentProcessMessage request = event("LlmRequestEvent", R"({"prompt":"p"})");
    EXPECT_EQ(AgentProcessMessage::fromJson(request.toJson()), request);
    EXPECT_STREQ(payloadKind(AgentProcessMessage::fromJson(request.toJson())), "ProcessEmpty");
}

TEST(AgentMessages, AppendPairsResultsAndResponses) {
    // A result replaces the newest pending start.
    AgentReadyMessage run = emptyRun();
    run.append(event("ActionExecutionStartEvent", kStartA));
    run.append(event("LlmRequestEvent", R"({"prompt":"p"})"));
    run.append(event("ActionExecutionStartEvent", kStartB));
    run.append(event("ActionExecutionResultEvent", kResult));
    EXPECT_EQ(actionNames(run), (QStringList{"start A", "LlmRequest", "result"}));
    EXPECT_FALSE(run.goalAchieved);

    // No start pending: the result is only appended.
    AgentReadyMessage lone = emptyRun();
    lone.append(event("LlmRequestEvent", R"({"prompt":"p"})"));
    lone.append(event("ActionExecutionResultEvent", kResult));
    EXPECT_EQ(actionNames(lone), (QStringList{"LlmRequest", "result"}));

    struct Case {
        const char* name;
        const char* requestPrompt;  // nullptr: no request before the response
        bool requestLast;           // else a start follows the request
        std::optional<QString> prompt;
        QStringList after;
    };
    const Case cases[] = {
        {"right after", "ask", true, QStringLiteral("ask"), {"LlmResponse"}},
        {"earlier request", "ask", false, QStringLiteral("ask"), {"start A", "LlmResponse"}},
        {"empty prompt", "", true, std::nullopt, {"LlmResponse"}},
        {"no request", nullptr, true, std::nullopt, {"LlmResponse"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AgentReadyMessage r = emptyRun();
        if (c.requestPrompt != nullptr) {
            r.append(event("LlmRequestEvent", Json{{"prompt", c.requestPrompt}}.dump()));
        }
        if (!c.requestLast) {
            r.append(event("ActionExecutionStartEvent", kStartA));
        }
        r.append(event("LlmResponseEvent", R"({"response":"answer"})"));
        EXPECT_EQ(actionNames(r), c.after);
        const auto* response = dynamic_cast<const LlmResponse*>(r.processes.last().data.get());
        ASSERT_TRUE(response);
        EXPECT_EQ(response->prompt, c.prompt);
        EXPECT_FALSE(r.goalAchieved);
    }
}

TEST(AgentMessages, GoalAndCompletion) {
    // Without "processes" the run starts empty; without "agentType" it cannot be read.
    AgentReadyMessage run = emptyRun();
    EXPECT_TRUE(run.processes.isEmpty());
    EXPECT_EQ(run.goal(), QStringLiteral("任务完成"));
    EXPECT_THROW(framework::fromJson<AgentReadyMessage>(Json::parse(R"({"author":{"id":1},"id":"run"})")),
                 framework::JsonError);
    EXPECT_THROW(framework::fromJson<AgentReadyMessage>(Json::parse(R"({"id":"run","agentType":1})")),
                 framework::JsonError);
    run.append(event("LlmRequestEvent", R"({"prompt":"p"})"));
    EXPECT_EQ(run.goal(), QStringLiteral("任务完成"));
    EXPECT_FALSE(run.goalAchieved);

    struct Case {
        const char* eventType;
        const char* data;
        bool completes;
    };
    const Case cases[] = {
        {"ProgressUpdateEvent", R"({"goal":{"name":"G","description":"first"}})", true},
        {"AgentProcessWaitingEvent", "{}", true},
        {"AgentProcessFinishedEvent", "null", true},
        {"GoalAchievedEvent", R"("not an object")", true},
        {"LlmRequestEvent", R"({"prompt":"p"})", false},
        {"SomethingElse", "{}", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.eventType);
        AgentReadyMessage r = emptyRun();
        r.append(event(c.eventType, c.data));
        EXPECT_EQ(r.goalAchieved, c.completes);
    }

    // The first goal in list order names the run; the written flag is not read back.
    run.append(event("ProgressUpdateEvent", R"({"goal":{"name":"G","description":"first"}})"));
    run.append(event("GoalAchievedEvent", R"({"goal":{"name":"G","description":"second"}})"));
    EXPECT_EQ(run.goal(), QStringLiteral("first"));
    EXPECT_TRUE(run.goalAchieved);
    const Json written = run.toJson();
    EXPECT_TRUE(written.at("goalAchieved").get<bool>());
    const AgentReadyMessage back = framework::fromJson<AgentReadyMessage>(written);
    EXPECT_FALSE(back.goalAchieved);
    EXPECT_EQ(back, run);
    EXPECT_EQ(back.goal(), QStringLiteral("任务完成"));  // written events carry no payload

    // A stored run's events are read with their payloads.
    Json stored = Json::parse(R"({"author":{"id":1},"id":"run","agentType":2})");
    stored["processes"] = Json::array(
        {Json{{"eventType", "GoalAchievedEvent"}, {"data", Json::parse(R"({"goal":{"name":"G","description":"D"}})")}}});
    EXPECT_EQ(framework::fromJson<AgentReadyMessage>(stored).goal(), QStringLiteral("D"));
}

TEST(AgentMessages, ChangeAndStateRequireTheirKeys) {
    const char* agent = R"({"text":"L","nodeId":1,"nodeType":3,"assistantId":"a","img":"i"})";
    const std::string base = R"({"author":{"id":1},"id":"c")";
    EXPECT_THROW(framework::fromJson<AgentChangeMessage>(Json::parse(base + R"(,"leftAgent":)" + agent + "}")),
                 framework::JsonError);
    EXPECT_THROW(framework::fromJson<AgentChangeMessage>(
                     Json::parse(base + R"(,"leftAgent":)" + agent + R"(,"rightAgent":"b"})")),
                 framework::JsonError);
    EXPECT_THROW(framework::fromJson<AgentStateMessage>(Json::parse(base + R"(,"status":"x"})")),
                 framework::JsonError);
    EXPECT_THROW(framework::fromJson<AgentStateMessage>(Json::parse(base + R"(,"nodeId":1})")),
                 framework::JsonError);
}

// The fuzz seed's run: its stored events fold into a fresh run as they would arrive.
TEST(AgentMessages, DecoderFixtureFoldsItsEvents) {
    const AgentReadyMessage stored =
        framework::fromJson<AgentReadyMessage>(Json::parse(test::fixtures::chatFlowTexts().back()));
    AgentReadyMessage run = stored;
    run.processes.clear();
    for (const AgentProcessMessage& e : stored.processes) {
        run.append(e);
    }
    EXPECT_EQ(actionNames(run), (QStringList{"LlmResponse", "ProcessEmpty"}));
    EXPECT_EQ(dynamic_cast<const LlmResponse&>(*run.processes.first().data).prompt, QStringLiteral("p"));
    EXPECT_TRUE(run.goalAchieved);
    EXPECT_EQ(run.goal(), QStringLiteral("任务完成"));
}

}  // namespace
}  // namespace qd::models
