#include "models/engine/info/flow_nodes.h"

#include <charconv>

namespace qd::models {

const ChatNodeInfo* FlowNodes::find(qint64 id) const {
    const auto it = index_.constFind(id);
    return it == index_.cend() ? nullptr : &nodes_[*it];
}

void FlowNodes::insert(qint64 id, ChatNodeInfo node) {
    const auto it = index_.constFind(id);
    if (it != index_.cend()) {
        nodes_[*it] = std::move(node);
        return;
    }
    index_.insert(id, nodes_.size());
    ids_.append(id);
    nodes_.append(std::move(node));
}

QList<qint64> FlowNodes::ids() const {
    return ids_;
}

}  // namespace qd::models

namespace qd::framework {

void JsonCodec<models::FlowNodes>::read(const Json& json, models::FlowNodes& out, const JsonPath& path) {
    if (!json.is_object()) {
        path.failType("an object", json);
    }
    out = models::FlowNodes();
    for (const auto& [key, value] : *json.get_ptr<const Json::object_t*>()) {
        const JsonPath nodePath(path, key);
        qint64 id = 0;
        const char* end = key.data() + key.size();
        const auto [ptr, ec] = std::from_chars(key.data(), end, id);
        if (key.empty() || ec != std::errc() || ptr != end) {
            nodePath.fail(QStringLiteral("is not a decimal node id"));
        }
        models::ChatNodeInfo node;
        JsonCodec<models::ChatNodeInfo>::read(value, node, nodePath);
        out.insert(id, std::move(node));
    }
}

Json JsonCodec<models::FlowNodes>::write(const models::FlowNodes& nodes) {
    Json object = detail::newObject(std::size_t(nodes.size()));
    const QList<qint64> ids = nodes.ids();
    for (qsizetype i = 0; i < ids.size(); ++i) {
        detail::appendMember(object, std::to_string(ids[i]),
                             JsonCodec<models::ChatNodeInfo>::write(nodes.list()[i]));
    }
    return object;
}

}  // namespace qd::framework
