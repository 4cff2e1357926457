#include "models/agent/data/process_event_reader.h"

#include "framework/core/errors.h"
#include "framework/core/json_parse.h"
#include "framework/core/record.h"
#include "models/agent/agent_logging.h"
#include "models/agent/data/action_execution_result.h"
#include "models/agent/data/action_execution_start.h"
#include "models/agent/data/goal_achieved.h"
#include "models/agent/data/llm_request.h"
#include "models/agent/data/llm_response.h"
#include "models/agent/data/object_bound.h"
#include "models/agent/data/plan_formulated.h"
#include "models/agent/data/process_empty.h"
#include "models/agent_schema_convert.h"

#include <string>
#include <string_view>

namespace qd::models {

using namespace qd::framework;

namespace {

const ProcessDataPtr& sharedEmpty() {
    static const ProcessDataPtr empty = std::make_shared<const ProcessEmpty>();
    return empty;
}

template <class T>
std::shared_ptr<T> readPayload(const Json& data, std::string_view eventType) {
    try {
        auto payload = std::make_shared<T>();
        T::schema().read(data, *payload, JsonPath());
        return payload;
    } catch (const JsonError& error) {
        qCWarning(lcAgentSchema).noquote()
            << QStringLiteral("Agent process event %1 could not be read at key 'data.%2'; shown as empty")
                   .arg(QLatin1String(eventType.data(), qsizetype(eventType.size())), error.key());
        return nullptr;
    }
}

std::string_view schemaNameOf(const Json& event) {
    const auto& members = *event.get_ptr<const Json::object_t*>();
    const auto it = members.find("schema");
    if (it == members.end() || !it->second.is_string()) {
        return {};
    }
    return *it->second.get_ptr<const std::string*>();
}

template <class T>
ProcessDataPtr withSchema(const Json& data, const Json& event, std::string_view eventType) {
    std::shared_ptr<T> payload = readPayload<T>(data, eventType);
    if (!payload) {
        return sharedEmpty();
    }
    payload->convertedSchema = convertAgentResult(schemaNameOf(event), event);
    return payload;
}

template <class T>
ProcessDataPtr plain(const Json& data, std::string_view eventType) {
    std::shared_ptr<T> payload = readPayload<T>(data, eventType);
    return payload ? ProcessDataPtr(std::move(payload)) : sharedEmpty();
}

}  // namespace

ProcessDataPtr readProcessPayload(const Json& event) {
    if (!event.is_object()) {
        return sharedEmpty();
    }
    const auto& members = *event.get_ptr<const Json::object_t*>();
    const auto dataIt = members.find("data");
    const auto typeIt = members.find("eventType");
    if (dataIt == members.end() || !dataIt->second.is_object() || typeIt == members.end() ||
        !typeIt->second.is_string()) {
        return sharedEmpty();
    }
    const Json& data = dataIt->second;
    const std::string& type = *typeIt->second.get_ptr<const std::string*>();
    if (type == "AgentProcessPlanFormulatedEvent") {
        return plain<PlanFormulated>(data, "AgentProcessPlanFormulatedEvent");
    }
    if (type == "GoalAchievedEvent" || type == "ProgressUpdateEvent") {
        return plain<GoalAchieved>(data,
                                   type == "GoalAchievedEvent" ? "GoalAchievedEvent" : "ProgressUpdateEvent");
    }
    if (type == "ActionExecutionStartEvent") {
        return plain<ActionExecutionStart>(data, "ActionExecutionStartEvent");
    }
    if (type == "ActionExecutionResultEvent") {
        return plain<ActionExecutionResult>(data, "ActionExecutionResultEvent");
    }
    if (type == "LlmRequestEvent") {
        return plain<LlmRequest>(data, "LlmRequestEvent");
    }
    if (type == "LlmResponseEvent") {
        return withSchema<LlmResponse>(data, event, "LlmResponseEvent");
    }
    if (type == "ObjectBoundEvent") {
        return withSchema<ObjectBound>(data, event, "ObjectBoundEvent");
    }
    return sharedEmpty();
}

AgentEventStream readAgentEventStream(QByteArrayView jsonLines) {
    AgentEventStream stream;
    const std::string_view text(jsonLines.data(), std::size_t(jsonLines.size()));
    std::size_t start = 0;
    int number = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++number;
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) {
            continue;
        }
        JsonParseFailure failure;
        const Json event = parseJson(line, &failure);
        if (event.is_discarded() || !event.is_object()) {
            qCWarning(lcAgentSchema).noquote()
                << QStringLiteral("Agent event line %1 skipped: %2")
                       .arg(number)
                       .arg(event.is_discarded() ? failure.describe() : QStringLiteral("not an object"));
            stream.skippedLines.append(number);
            continue;
        }
        stream.payloads.append(readProcessPayload(event));
    }
    return stream;
}

}  // namespace qd::models
