#pragma once

#include "framework/core/record.h"
#include "models/nodes/base_node_data.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// One node of a flow graph as the node editor exports it.
namespace qd::models {

// One end of a link: the graph id of the node at the other end.
struct NodeConnection {
    qint64 node = 0;

    static const framework::RecordSchema<NodeConnection>& schema();
    friend bool operator==(const NodeConnection&, const NodeConnection&) = default;
};

struct NodeConnections {
    QList<NodeConnection> connections;

    static const framework::RecordSchema<NodeConnections>& schema();
    friend bool operator==(const NodeConnections&, const NodeConnections&) = default;
};

struct ChatNodeInputs {
    std::optional<NodeConnections> chatPre;

    static const framework::RecordSchema<ChatNodeInputs>& schema();
    friend bool operator==(const ChatNodeInputs&, const ChatNodeInputs&) = default;
};

// "funNext" is carried and written back but never followed.
struct ChatNodeOutputs {
    std::optional<NodeConnections> chatNext;
    std::optional<NodeConnections> funNext;

    static const framework::RecordSchema<ChatNodeOutputs>& schema();
    friend bool operator==(const ChatNodeOutputs&, const ChatNodeOutputs&) = default;
};

struct ChatNodeInfo {
    qint64 id = 0;
    QString name;
    QString label;
    framework::Json data = framework::Json::object();  // no null values
    std::optional<ChatNodeInputs> inputs;
    std::optional<ChatNodeOutputs> outputs;

    static const framework::RecordSchema<ChatNodeInfo>& schema();
    friend bool operator==(const ChatNodeInfo&, const ChatNodeInfo&) = default;

    // data["nodeType"], 0 when absent. Throws JsonError when present but not an integer.
    qint64 nodeType() const;
    // data["text"] as text, "NaN" when absent.
    QString text() const;
    bool hasInputs() const;
    bool hasChatNext() const;
    // The first "chatNext" connection: every walk follows only that one.
    std::optional<qint64> firstNextId() const;
    // The typed node data by node type, built afresh on every call; null for a type outside the
    // flow table. Throws JsonError.
    NodeDataPtr getInfo() const;
};

}  // namespace qd::models
