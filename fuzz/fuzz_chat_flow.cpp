// Chat flows and chat messages read from JSON text: the flow graph with its walks (which must end
// on any graph, cycles included), the node factories on every node, and the history's message
// factory and the agent run bubble (its events folded into a fresh run); then writing what was
// read.

#include "framework/core/errors.h"
#include "framework/core/json_parse.h"
#include "fuzz/fuzz_support.h"
#include "models/engine/info/chat_flow_info.h"
#include "models/engine/info/nav_flow_info.h"
#include "models/messages/agent_messages.h"
#include "models/messages/message_body.h"
#include "models/nodes/base_node_data.h"

#include <string_view>

using namespace qd::framework;
using namespace qd::models;

namespace {

void walkFlow(const Json& json) {
    try {
        ChatFlowInfo flow = fromJson<ChatFlowInfo>(json);
        (void)toJson(flow).dump(-1, ' ', false, Json::error_handler_t::replace);
        (void)flow.checkAllNodesSupported();
        for (const ChatNodeInfo& node : flow.nodes.list()) {
            try {
                if (const NodeDataPtr info = node.getInfo()) {
                    (void)info->toJson().dump(-1, ' ', false, Json::error_handler_t::replace);
                }
            } catch (const Error&) {
            }
        }
        for (qsizetype step = 0; step <= flow.nodes.size() && flow.nextChatNode(); ++step) {
        }
        for (const qint64 id : flow.executedNodeIds()) {
            (void)flow.getBackExecutedNode(id);
        }
    } catch (const Error&) {
    }
    try {
        NavFlowInfo nav = fromJson<NavFlowInfo>(json);
        nav.parseCategories();
    } catch (const Error&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qd::fuzz::setUp(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Json json = parseJson(std::string_view(reinterpret_cast<const char*>(data), size));
    if (json.is_discarded()) {
        return 0;
    }
    walkFlow(json);
    try {
        const MessagePtr message = MessageBody::fromJson(json);
        (void)message->toJson().dump(-1, ' ', false, Json::error_handler_t::replace);
    } catch (const Error&) {
    }
    try {
        const AgentReadyMessage stored = fromJson<AgentReadyMessage>(json);
        AgentReadyMessage run = stored;
        run.processes.clear();
        for (const AgentProcessMessage& event : stored.processes) {
            run.append(event);
        }
        (void)run.goal();
        (void)run.toJson().dump(-1, ' ', false, Json::error_handler_t::replace);
    } catch (const Error&) {
    }
    try {
        const NodeDataPtr node = BaseNodeData::fromJson(json);
        (void)node->clone()->toJson().dump(-1, ' ', false, Json::error_handler_t::replace);
    } catch (const Error&) {
    }
    return 0;
}
