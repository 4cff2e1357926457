#include "models/nodes/raw_node_data.h"

namespace qd::models {

RawNodeData RawNodeData::fromJson(const framework::Json& json) {
    RawNodeData node;
    static_cast<BaseNodeData&>(node) = framework::fromJson<BaseNodeData>(json);
    node.object = json;
    return node;
}

}  // namespace qd::models
