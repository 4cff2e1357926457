#include "models/engine/info/nav_flow_info.h"

#include "models/engine/info/chat_flow_info.h"

#include <QSet>

namespace qd::models {

using namespace framework;

namespace {

constexpr qint64 kCategoryType = 327;

}  // namespace

const RecordSchema<NavFlowInfo>& NavFlowInfo::schema() {
    static const RecordSchema<NavFlowInfo> s{
        field("id", &NavFlowInfo::id, Required),
        field("nodes", &NavFlowInfo::nodes, Required),
        field("chatFlowType", &NavFlowInfo::chatFlowType),
    };
    return s;
}

const ChatNodeInfo& NavFlowInfo::first() const {
    return rootNode(nodes);
}

QList<const ChatNodeInfo*> NavFlowInfo::getNodes() const {
    QList<const ChatNodeInfo*> found;
    for (const ChatNodeInfo& node : nodes.list()) {
        const NodeDataPtr info = node.getInfo();
        if (info && info->nodeType == kCategoryType) {
            found.append(&node);
        }
    }
    return found;
}

void NavFlowInfo::parseCategories() {
    const QList<const ChatNodeInfo*> categoryNodes = getNodes();
    if (categoryNodes.isEmpty()) {
        return;
    }
    categories.clear();
    for (const ChatNodeInfo* node : categoryNodes) {
        auto category = std::make_shared<NavCategoryNodeData>(fromJson<NavCategoryNodeData>(node->data));
        findCategoryList(*node, *category);
        categories.append(std::move(category));
    }
}

void NavFlowInfo::findCategoryList(const ChatNodeInfo& node, NavCategoryNodeData& category) const {
    QSet<qint64> visited{node.id};
    const ChatNodeInfo* current = &node;
    while (std::optional<qint64> nextId = current->firstNextId()) {
        const ChatNodeInfo* next = nodes.find(*nextId);
        if (!next || visited.contains(*nextId) || next->nodeType() == kCategoryType) {
            return;
        }
        visited.insert(*nextId);
        if (NodeDataPtr info = next->getInfo()) {
            category.categoryList.append(std::move(info));
        }
        current = next;
    }
}

}  // namespace qd::models
