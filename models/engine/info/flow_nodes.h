#pragma once

#include "models/engine/info/chat_node_info.h"

#include <QHash>
#include <QList>

// The nodes of a flow graph by graph id, in the order of the JSON object they came from (written
// back with decimal keys in the same order).
namespace qd::models {

class FlowNodes {
public:
    const QList<ChatNodeInfo>& list() const { return nodes_; }
    qsizetype size() const { return nodes_.size(); }
    bool contains(qint64 id) const { return index_.contains(id); }
    // Null when the id is not in the graph.
    const ChatNodeInfo* find(qint64 id) const;
    // Replaces a node of the same graph id, else appends.
    void insert(qint64 id, ChatNodeInfo node);
    QList<qint64> ids() const;

    friend bool operator==(const FlowNodes& a, const FlowNodes& b) {
        return a.ids() == b.ids() && a.nodes_ == b.nodes_;
    }

private:
    QList<qint64> ids_;
    QList<ChatNodeInfo> nodes_;
    QHash<qint64, qsizetype> index_;
};

}  // namespace qd::models

namespace qd::framework {

// A member name that is not a decimal integer fails the read.
template <>
struct JsonCodec<models::FlowNodes> {
    static void read(const Json& json, models::FlowNodes& out, const JsonPath& path);
    static Json write(const models::FlowNodes& nodes);
};

}  // namespace qd::framework
