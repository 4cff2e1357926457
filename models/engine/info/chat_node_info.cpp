#include "models/engine/info/chat_node_info.h"

#include "models/nodes/node_factories.h"

namespace qd::models {

using namespace framework;

const RecordSchema<NodeConnection>& NodeConnection::schema() {
    static const RecordSchema<NodeConnection> s{field("node", &NodeConnection::node, Required)};
    return s;
}

const RecordSchema<NodeConnections>& NodeConnections::schema() {
    static const RecordSchema<NodeConnections> s{
        field("connections", &NodeConnections::connections, Required)};
    return s;
}

const RecordSchema<ChatNodeInputs>& ChatNodeInputs::schema() {
    static const RecordSchema<ChatNodeInputs> s{field("chatPre", &ChatNodeInputs::chatPre)};
    return s;
}

const RecordSchema<ChatNodeOutputs>& ChatNodeOutputs::schema() {
    static const RecordSchema<ChatNodeOutputs> s{
        field("chatNext", &ChatNodeOutputs::chatNext),
        field("funNext", &ChatNodeOutputs::funNext),
    };
    return s;
}

const RecordSchema<ChatNodeInfo>& ChatNodeInfo::schema() {
    static const RecordSchema<ChatNodeInfo> s{
        field("id", &ChatNodeInfo::id, Required),
        field("name", &ChatNodeInfo::name, Required),
        field("label", &ChatNodeInfo::label, Required),
        custom<ChatNodeInfo>(
            "data",
            [](const Json& value, ChatNodeInfo& node, const JsonPath& path) {
                if (!value.is_object()) {
                    path.failType("an object", value);
                }
                for (const auto& [key, item] : value.items()) {
                    if (item.is_null()) {
                        JsonPath(path, key).fail(QStringLiteral("must not be null"));
                    }
                }
                node.data = value;
            },
            [](const ChatNodeInfo& node) { return node.data; }, Required),
        field("inputs", &ChatNodeInfo::inputs),
        field("outputs", &ChatNodeInfo::outputs),
    };
    return s;
}

qint64 ChatNodeInfo::nodeType() const {
    const auto it = data.find("nodeType");
    if (it == data.end()) {
        return 0;
    }
    return factoryNodeType(data);
}

QString ChatNodeInfo::text() const {
    const auto it = data.find("text");
    if (it == data.end()) {
        return QStringLiteral("NaN");
    }
    return it->is_string() ? toQString(it->get_ref<const std::string&>()) : toQString(it->dump());
}

bool ChatNodeInfo::hasInputs() const {
    return inputs && inputs->chatPre && !inputs->chatPre->connections.isEmpty();
}

bool ChatNodeInfo::hasChatNext() const {
    return outputs && outputs->chatNext && !outputs->chatNext->connections.isEmpty();
}

std::optional<qint64> ChatNodeInfo::firstNextId() const {
    if (!hasChatNext()) {
        return std::nullopt;
    }
    return outputs->chatNext->connections.first().node;
}

NodeDataPtr ChatNodeInfo::getInfo() const {
    return flowNodeData(data);
}

}  // namespace qd::models
