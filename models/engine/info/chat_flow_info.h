#pragma once

#include "models/engine/info/flow_nodes.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// A chat flow: the graph a start message carries and the local engine walks. Every walk takes
// the first "chatNext" connection of a node; further connections are ignored.
namespace qd::models {

// A graph without a root node ("No element"), which no walk can start.
class FlowGraphError : public framework::Error {
public:
    using Error::Error;
};

// The node types that count as questions.
bool isQuestionNodeType(qint64 nodeType);

// The first node in map order without a "chatPre" connection. Throws FlowGraphError.
const ChatNodeInfo& rootNode(const FlowNodes& nodes);

class ChatFlowInfo {
public:
    QString id;
    FlowNodes nodes;
    qint64 chatFlowType = 7;

    static const framework::RecordSchema<ChatFlowInfo>& schema();

    const ChatNodeInfo& first() const { return rootNode(nodes); }
    // One step: to the root when there is no cursor, else to the cursor's first successor (none,
    // and no cursor, when that id is not in the graph). At the end of a chain: none, and the
    // cursor stays.
    const ChatNodeInfo* nextChatNode();
    const ChatNodeInfo* cursor() const;
    void setCursor(qint64 graphId) { cursorId_ = graphId; }
    // Moves the cursor to a node of the graph; false, cursor unchanged, for an unknown id.
    bool fixCursorById(qint64 graphId);

    // The question nodes of the chain the walk follows, built on first use. A chain that comes
    // back to a node already passed ends there. Throws FlowGraphError without a root.
    const QList<qint64>& executedNodeIds();
    bool isReturnable(qint64 nodeId);
    // The question before `nodeId` on that chain; the cursor is not moved.
    const ChatNodeInfo* getBackExecutedNode(qint64 nodeId);

    // Whether the local engine can run every node; never throws.
    bool checkAllNodesSupported() const;
    // Question nodes anywhere in the graph, every branch.
    qint64 currentBranchNodesCount() const;

private:
    QList<qint64> executedNodeIds_;
    QHash<qint64, qsizetype> executedPositions_;  // first position of each id in the list
    std::optional<qint64> cursorId_;
};

}  // namespace qd::models
