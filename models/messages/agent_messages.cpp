#include "models/messages/agent_messages.h"

#include "models/agent/data/action_execution_result.h"
#include "models/agent/data/action_execution_start.h"
#include "models/agent/data/goal_achieved.h"
#include "models/agent/data/llm_request.h"
#include "models/agent/data/llm_response.h"
#include "models/agent/data/process_empty.h"
#include "models/agent/data/process_event_reader.h"
#include "models/messages/message_fields.h"

namespace qd::models {

using namespace framework;
namespace mf = message_fields;

namespace {

const ProcessDataPtr& emptyPayload() {
    static const ProcessDataPtr empty = std::make_shared<const ProcessEmpty>();
    return empty;
}

template <class T>
const T* payloadAs(const AgentProcessMessage& event) {
    return dynamic_cast<const T*>(event.data.get());
}

// Removes the newest event whose payload is a T (last first) and gives it back.
template <class T>
std::optional<AgentProcessMessage> takeNewest(QList<AgentProcessMessage>& processes) {
    for (qsizetype i = processes.size() - 1; i >= 0; --i) {
        if (payloadAs<T>(processes.at(i)) != nullptr) {
            return processes.takeAt(i);
        }
    }
    return std::nullopt;
}

}  // namespace

AgentProcessMessage::AgentProcessMessage() : data(emptyPayload()) {
    author.id = -1;
}

const RecordSchema<AgentProcessMessage>& AgentProcessMessage::schema() {
    using D = AgentProcessMessage;
    static const RecordSchema<D> s{
        field<D>("author", &MessageBody::author),
        mf::timestamp<D>(),
        field<D>("id", &MessageBody::id),
        mf::sendObj<D>(),
        mf::type<D>(),
        field("agentType", &D::agentType),
        field("eventType", &D::eventType),
        field("response", &D::response),
        field("schema", &D::schemaName),
    };
    return s;
}

AgentProcessMessage AgentProcessMessage::fromJson(const Json& json) {
    return framework::fromJson<AgentProcessMessage>(json);
}

bool AgentProcessMessage::completesCurrentRun() const {
    return eventType == QLatin1String("GoalAchievedEvent") ||
           eventType == QLatin1String("AgentProcessFinishedEvent") ||
           eventType == QLatin1String("AgentProcessWaitingEvent");
}

const RecordSchema<AgentReadyMessage>& AgentReadyMessage::schema() {
    using D = AgentReadyMessage;
    static const RecordSchema<D> s{
        mf::author<D>(),
        mf::timestamp<D>(),
        mf::id<D>(),
        mf::sendObj<D>(),
        mf::type<D>(),
        field("style", &D::style),
        field("agentType", &D::agentType, Required),
        field("processes", &D::processes),
        custom<D>(
            "goalAchieved", [](const Json&, D&) {}, [](const D& m) { return Json(m.goalAchieved); }),
    };
    return s;
}

void AgentReadyMessage::append(AgentProcessMessage event) {
    if (payloadAs<ActionExecutionResult>(event) != nullptr) {
        takeNewest<ActionExecutionStart>(processes);
    } else if (const auto* response = payloadAs<LlmResponse>(event)) {
        const std::optional<AgentProcessMessage> request = takeNewest<LlmRequest>(processes);
        if (request) {
            const QString& prompt = payloadAs<LlmRequest>(*request)->prompt;
            if (!prompt.isEmpty()) {
                auto withPrompt = std::make_shared<LlmResponse>(*response);
                withPrompt->prompt = prompt;
                event.data = std::move(withPrompt);
            }
        }
    } else if (payloadAs<GoalAchieved>(event) != nullptr || event.completesCurrentRun()) {
        goalAchieved = true;
    }
    processes.append(std::move(event));
}

QString AgentReadyMessage::goal() const {
    for (const AgentProcessMessage& event : processes) {
        if (const auto* achieved = payloadAs<GoalAchieved>(event)) {
            return achieved->goal.description;
        }
    }
    return QStringLiteral("任务完成");
}

const RecordSchema<AgentChangeMessage>& AgentChangeMessage::schema() {
    using D = AgentChangeMessage;
    static const RecordSchema<D> s{
        mf::author<D>(),
        mf::timestamp<D>(),
        mf::id<D>(),
        mf::sendObj<D>(),
        mf::type<D>(),
        field("leftAgent", &D::leftAgent, Required),
        field("rightAgent", &D::rightAgent, Required),
    };
    return s;
}

const RecordSchema<AgentStateMessage>& AgentStateMessage::schema() {
    using D = AgentStateMessage;
    static const RecordSchema<D> s{
        mf::author<D>(), mf::timestamp<D>(), mf::id<D>(),
        mf::sendObj<D>(), mf::type<D>(),     mf::nodeId<D>(),
        field("status", &D::status, Required),
    };
    return s;
}

}  // namespace qd::models

namespace qd::framework {

void JsonCodec<models::AgentProcessMessage>::read(const Json& json, models::AgentProcessMessage& out,
                                                  const JsonPath& path) {
    models::AgentProcessMessage::schema().read(json, out, path);
    out.data = models::readProcessPayload(json);
}

Json JsonCodec<models::AgentProcessMessage>::write(const models::AgentProcessMessage& value) {
    return models::AgentProcessMessage::schema().write(value);
}

}  // namespace qd::framework
