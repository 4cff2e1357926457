#pragma once

#include "models/engine/info/flow_nodes.h"
#include "models/nodes/nav_node_data.h"

#include <QList>
#include <QString>

#include <memory>

// A navigation flow from the item configuration: categories (node type 327), each owning the
// chain of nodes that follows it up to the next category.
namespace qd::models {

class NavFlowInfo {
public:
    QString id;
    FlowNodes nodes;
    qint64 chatFlowType = 26;
    QList<std::shared_ptr<NavCategoryNodeData>> categories;  // not written

    static const framework::RecordSchema<NavFlowInfo>& schema();

    // The root node. Throws FlowGraphError.
    const ChatNodeInfo& first() const;
    // The nodes whose built node data is a category, in map order.
    QList<const ChatNodeInfo*> getNodes() const;
    // Fills `categories` (left as it is when the flow has none).
    void parseCategories();
    // Appends to the category the node data of the chain after `node`, up to the next category,
    // the end of the chain, or a node already passed.
    void findCategoryList(const ChatNodeInfo& node, NavCategoryNodeData& category) const;
};

}  // namespace qd::models
