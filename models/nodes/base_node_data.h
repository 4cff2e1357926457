#pragma once

#include "framework/core/record.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <memory>

// Node data: the typed payload of a flow node. Every class reads "text", "nodeId" and "nodeType"
// first and writes them first; the factories pick the class by the integer "nodeType".
namespace qd::models {

// A timestamped note about a node: 0 a log entry of a running card, 1 entered, 2 left.
struct MarkItemNodeData {
    qint64 type = 0;
    QString text;
    framework::Json value;  // any value, null when absent
    qint64 timestamp = 0;   // epoch milliseconds
    qint64 nodeType = 0;

    static const framework::RecordSchema<MarkItemNodeData>& schema();
    // "MarkItemNodeData{type: 1, text: in, timestamp: 5}".
    QString toString() const;
    friend bool operator==(const MarkItemNodeData&, const MarkItemNodeData&) = default;
};

class BaseNodeData;
using NodeDataPtr = std::shared_ptr<BaseNodeData>;

// The plain node: the three common keys; its writer adds "marks".
class BaseNodeData {
public:
    virtual ~BaseNodeData() = default;

    QString text;
    qint64 nodeId = 0;
    qint64 nodeType = 0;
    // Read only by the exercise nodes; empty for every other class.
    QList<MarkItemNodeData> marks;

    static const framework::RecordSchema<BaseNodeData>& schema();

    virtual framework::Json toJson() const;
    virtual NodeDataPtr clone() const;

    // The first mark of that type, else a new one (not added to the node).
    MarkItemNodeData getMark(qint64 type) const;
    bool hasMark(qint64 type) const;

    // The studio and summary factory: agent, media and journey codes; any other code gives a
    // plain node. "nodeType" must be a JSON integer. Throws JsonError.
    static NodeDataPtr fromJson(const framework::Json& json);
};

// Gives a node class its polymorphic writer and copy from its own field list.
template <class D>
class NodeData : public BaseNodeData {
public:
    framework::Json toJson() const override { return D::schema().write(static_cast<const D&>(*this)); }
    NodeDataPtr clone() const override { return std::make_shared<D>(static_cast<const D&>(*this)); }
};

// Reads "nodeType" as a JSON integer (209.0, text and null fail), for the factories.
qint64 factoryNodeType(const framework::Json& json);

}  // namespace qd::models

namespace qd::framework {

// Node data held through the base: written by its class, read by the studio factory.
template <>
struct JsonCodec<models::NodeDataPtr> {
    static void read(const Json& json, models::NodeDataPtr& out, const JsonPath& path);
    static Json write(const models::NodeDataPtr& value);
};

}  // namespace qd::framework
