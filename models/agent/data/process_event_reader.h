#pragma once

#include "framework/core/json.h"
#include "models/agent/data/process_data.h"

#include <QByteArrayView>
#include <QList>

namespace qd::models {

// The payload of one agent process event, by its "eventType", read from its "data" object:
// "AgentProcessPlanFormulatedEvent" → PlanFormulated; "GoalAchievedEvent" and "ProgressUpdateEvent" →
// GoalAchieved; "ActionExecutionStartEvent", "ActionExecutionResultEvent", "LlmRequestEvent",
// "LlmResponseEvent", "ObjectBoundEvent" → the payload of that name. Model responses and bound
// objects also carry the result converted from the event's "schema" name and the whole event.
//
// Never fails on an event: another event type, a "data" that is not an object, or a payload that
// cannot be read gives ProcessEmpty; a result that cannot be read gives a ProcessEmpty schema on
// the payload that was read. Unreadable payloads and results are logged by kind and key path.
ProcessDataPtr readProcessPayload(const framework::Json& event);

struct AgentEventStream {
    // One payload per event line, in order.
    QList<ProcessDataPtr> payloads;
    // Lines that held no JSON object (malformed, nested too deeply, another value), by number
    // from 1.
    QList<int> skippedLines;
};

// A recorded event stream: one JSON event object per line (blank lines ignored), each read with
// the depth-capped parse and readProcessPayload.
AgentEventStream readAgentEventStream(QByteArrayView jsonLines);

}  // namespace qd::models
