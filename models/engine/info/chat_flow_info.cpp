#include "models/engine/info/chat_flow_info.h"

#include <QSet>

namespace qd::models {

using namespace framework;

namespace {

constexpr qint64 kQuestionTypes[] = {111, 200, 201, 204, 206, 207, 208, 209, 213};
constexpr qint64 kLocalTypes[] = {101, 142, 209, 213, 115, 334, 308, 351, 116, 156, 212, 140, 469};

template <std::size_t N>
bool contains(const qint64 (&set)[N], qint64 value) {
    for (qint64 item : set) {
        if (item == value) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool isQuestionNodeType(qint64 nodeType) {
    return contains(kQuestionTypes, nodeType);
}

const ChatNodeInfo& rootNode(const FlowNodes& nodes) {
    for (const ChatNodeInfo& node : nodes.list()) {
        if (!node.hasInputs()) {
            return node;
        }
    }
    throw FlowGraphError(QStringLiteral("No element"));
}

const RecordSchema<ChatFlowInfo>& ChatFlowInfo::schema() {
    static const RecordSchema<ChatFlowInfo> s{
        field("id", &ChatFlowInfo::id, Required),
        field("nodes", &ChatFlowInfo::nodes, Required),
        field("chatFlowType", &ChatFlowInfo::chatFlowType),
    };
    return s;
}

const ChatNodeInfo* ChatFlowInfo::cursor() const {
    return cursorId_ ? nodes.find(*cursorId_) : nullptr;
}

const ChatNodeInfo* ChatFlowInfo::nextChatNode() {
    const ChatNodeInfo* current = cursor();
    if (!current) {
        const ChatNodeInfo& root = first();
        cursorId_ = nodes.ids()[&root - nodes.list().constData()];
        return &root;
    }
    const std::optional<qint64> next = current->firstNextId();
    if (!next) {
        return nullptr;
    }
    const ChatNodeInfo* node = nodes.find(*next);
    if (node) {
        cursorId_ = *next;
    } else {
        cursorId_.reset();
    }
    return node;
}

bool ChatFlowInfo::fixCursorById(qint64 graphId) {
    if (!nodes.contains(graphId)) {
        return false;
    }
    cursorId_ = graphId;
    return true;
}

const QList<qint64>& ChatFlowInfo::executedNodeIds() {
    if (!executedNodeIds_.isEmpty()) {
        return executedNodeIds_;
    }
    const ChatNodeInfo* node = &first();
    qint64 nodeId = nodes.ids()[node - nodes.list().constData()];
    QSet<qint64> visited;
    while (node && !visited.contains(nodeId)) {
        visited.insert(nodeId);
        if (isQuestionNodeType(node->nodeType())) {
            executedPositions_.insert(nodeId, executedNodeIds_.size());
            executedNodeIds_.append(nodeId);
        }
        const std::optional<qint64> next = node->firstNextId();
        if (!next) {
            break;
        }
        nodeId = *next;
        node = nodes.find(nodeId);
    }
    return executedNodeIds_;
}

bool ChatFlowInfo::isReturnable(qint64 nodeId) {
    const QList<qint64>& ids = executedNodeIds();
    if (ids.isEmpty() || nodeId <= 0) {
        return false;
    }
    return executedPositions_.value(nodeId, -1) > 0;
}

const ChatNodeInfo* ChatFlowInfo::getBackExecutedNode(qint64 nodeId) {
    if (!isReturnable(nodeId)) {
        return nullptr;
    }
    const QList<qint64>& ids = executedNodeIds();
    const qint64 before = ids[executedPositions_.value(nodeId) - 1];
    return before > 0 ? nodes.find(before) : nullptr;
}

bool ChatFlowInfo::checkAllNodesSupported() const {
    try {
        for (const ChatNodeInfo& node : nodes.list()) {
            if (!contains(kLocalTypes, node.nodeType())) {
                return false;
            }
        }
    } catch (const Error&) {
        return false;
    }
    return true;
}

qint64 ChatFlowInfo::currentBranchNodesCount() const {
    qint64 count = 0;
    for (const ChatNodeInfo& node : nodes.list()) {
        if (isQuestionNodeType(node.nodeType())) {
            ++count;
        }
    }
    return count;
}

}  // namespace qd::models
