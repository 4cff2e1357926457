#include "models/nodes/base_node_data.h"

#include "models/nodes/node_factories.h"
#include "models/nodes/node_fields.h"

namespace qd::models {

using namespace framework;

const RecordSchema<MarkItemNodeData>& MarkItemNodeData::schema() {
    static const RecordSchema<MarkItemNodeData> s{
        field("type", &MarkItemNodeData::type, Required), field("text", &MarkItemNodeData::text, Required),
        field("value", &MarkItemNodeData::value),         field("timestamp", &MarkItemNodeData::timestamp),
        field("nodeType", &MarkItemNodeData::nodeType),
    };
    return s;
}

QString MarkItemNodeData::toString() const {
    return QStringLiteral("MarkItemNodeData{type: %1, text: %2, timestamp: %3}")
        .arg(type)
        .arg(text)
        .arg(timestamp);
}

const RecordSchema<BaseNodeData>& BaseNodeData::schema() {
    // The plain reader ignores "marks"; the writer emits them.
    static const RecordSchema<BaseNodeData> s{
        node_fields::text<BaseNodeData>(),
        node_fields::nodeId<BaseNodeData>(),
        node_fields::nodeType<BaseNodeData>(),
        custom<BaseNodeData>(
            "marks", [](const Json&, BaseNodeData&) {},
            [](const BaseNodeData& node) { return framework::toJson(node.marks); }),
    };
    return s;
}

Json BaseNodeData::toJson() const {
    return schema().write(*this);
}

NodeDataPtr BaseNodeData::clone() const {
    return std::make_shared<BaseNodeData>(*this);
}

MarkItemNodeData BaseNodeData::getMark(qint64 type) const {
    for (const MarkItemNodeData& mark : marks) {
        if (mark.type == type) {
            return mark;
        }
    }
    MarkItemNodeData fresh;
    fresh.type = type;
    return fresh;
}

bool BaseNodeData::hasMark(qint64 type) const {
    for (const MarkItemNodeData& mark : marks) {
        if (mark.type == type) {
            return true;
        }
    }
    return false;
}

NodeDataPtr BaseNodeData::fromJson(const Json& json) {
    return studioNodeData(json);
}

qint64 factoryNodeType(const Json& json) {
    if (!json.is_object()) {
        JsonPath().failType("an object", json);
    }
    const JsonPath root;
    const JsonPath path(root, "nodeType");
    const auto it = json.find("nodeType");
    if (it == json.end()) {
        path.failMissing();
    }
    if (!it->is_number_integer() && !it->is_number_unsigned()) {
        path.failType("an integer", *it);
    }
    qint64 code = 0;
    JsonCodec<qint64>::read(*it, code, path);
    return code;
}

}  // namespace qd::models

namespace qd::framework {

void JsonCodec<models::NodeDataPtr>::read(const Json& json, models::NodeDataPtr& out, const JsonPath& path) {
    if (json.is_null()) {
        out.reset();
        return;
    }
    try {
        out = models::studioNodeData(json);
    } catch (const JsonError& error) {
        path.fail(error.message());
    }
}

Json JsonCodec<models::NodeDataPtr>::write(const models::NodeDataPtr& value) {
    return value ? value->toJson() : Json();
}

}  // namespace qd::framework
