// Agent results and process events from JSON text: the event reader and the event-stream reader
// (which must never throw), the schema maps and lists, every schema name's reader and the page
// component converter, then writing back what was read.

#include "framework/core/errors.h"
#include "framework/core/json_parse.h"
#include "fuzz/fuzz_support.h"
#include "models/agent/data/process_event_reader.h"
#include "models/agent/page/page_component_convert.h"
#include "models/agent_schema_convert.h"

#include <QByteArrayView>

#include <string_view>

using namespace qd::framework;
using namespace qd::models;

namespace {

void write(const AgentSchemaPtr& schema) {
    if (!schema) {
        qd::fuzz::fail("a conversion gave no result");
    }
    (void)schema->toJson().dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qd::fuzz::setUp(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const AgentEventStream stream = readAgentEventStream(QByteArrayView(text.data(), qsizetype(text.size())));
    for (const ProcessDataPtr& payload : stream.payloads) {
        (void)payload->toJson().dump(-1, ' ', false, Json::error_handler_t::replace);
    }

    const Json json = parseJson(text);
    if (json.is_discarded()) {
        return 0;
    }
    (void)readProcessPayload(json)->toJson();
    try {
        const AgentSchemaMap map = convertToAgentSchemaMap(json);
        for (const auto& [key, list] : map.entries()) {
            (void)agentSchemaListToJson(list);
        }
    } catch (const JsonError&) {
    }
    (void)agentSchemaListToJson(convertToAgentSchemas(json));
    for (const std::string_view name : agentSchemaNames()) {
        write(convertAgentResult(name, json));
        try {
            write(convertToAgentSchema(name, json, true));
        } catch (const JsonError&) {
        }
    }
    if (json.is_object()) {
        try {
            write(convertPageComponent(json));
        } catch (const JsonError&) {
        }
    }
    return 0;
}
