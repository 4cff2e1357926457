#pragma once

#include "models/messages/message_body.h"
#include "models/nodes/agent_node_data.h"

#include <QList>
#include <QString>

#include <memory>
#include <tuple>

// Agent run messages: the run bubble (`AgentReadyMessage`) that folds in one event record
// (`AgentProcessMessage`) per step of a server-side agent run, and the agent change and agent
// node state notices.
namespace qd::models {

class ProcessData;
using ProcessDataPtr = std::shared_ptr<const ProcessData>;

// One event of an agent run. "author" and "id" may be left out (author id -1, empty id). The
// payload comes from "data" by "eventType" (readProcessPayload) and is never written, so a written
// event reads back with an empty payload. A payload that cannot be read is the empty payload.
class AgentProcessMessage : public Message<AgentProcessMessage, 544> {
public:
    AgentProcessMessage();

    qint64 agentType = 0;
    QString eventType;
    QString response;
    QString schemaName;  // "schema": the output schema of the event's result
    ProcessDataPtr data;  // never null

    // The full reader (keys and payload); framework::fromJson<AgentProcessMessage> is the same.
    // Throws JsonError for a key of the wrong kind.
    static AgentProcessMessage fromJson(const framework::Json& json);
    static const framework::RecordSchema<AgentProcessMessage>& schema();
    auto props() const { return std::make_tuple(author, timestamp, id, sendObj, eventType, response); }

    // A goal reached, the run finished, or the agent waits for the user.
    bool completesCurrentRun() const;
};

// The agent run bubble. Events are folded in with `append`; "goalAchieved" is written, never read.
class AgentReadyMessage : public Message<AgentReadyMessage, 545> {
public:
    qint64 agentType = 0;
    qint64 style = 1;
    QList<AgentProcessMessage> processes;
    bool goalAchieved = false;

    static const framework::RecordSchema<AgentReadyMessage>& schema();
    auto props() const { return std::make_tuple(author, timestamp, id, sendObj, processes); }

    // Appends `event`; an action result replaces the newest pending action start, a model
    // response the newest pending request (taking over its prompt when that is not empty).
    // A goal, a finished or a waiting event marks the run's goal as reached.
    void append(AgentProcessMessage event);

    // The description of the first goal among the events; "任务完成" when there is none.
    QString goal() const;
};

// The two agents facing each other in a conversation changed.
class AgentChangeMessage : public Message<AgentChangeMessage, 508> {
public:
    AgentAssistantNodeData leftAgent;
    AgentAssistantNodeData rightAgent;

    static const framework::RecordSchema<AgentChangeMessage>& schema();
};

// The state of an agent node; "nodeId" is required.
class AgentStateMessage : public Message<AgentStateMessage, 507> {
public:
    QString status;

    static const framework::RecordSchema<AgentStateMessage>& schema();
};

}  // namespace qd::models

namespace qd::framework {

// Event records inside a run are read with their payload.
template <>
struct JsonCodec<models::AgentProcessMessage> {
    static void read(const Json& json, models::AgentProcessMessage& out, const JsonPath& path);
    static Json write(const models::AgentProcessMessage& value);
};

}  // namespace qd::framework
