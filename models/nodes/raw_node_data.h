#pragma once

#include "models/nodes/base_node_data.h"

// Node data of the agent, media and journey codes, whose classes are not modelled yet: the common
// keys are read and checked, and the whole object is kept and written back unchanged, so a
// template that passes through this program loses nothing.
namespace qd::models {

class RawNodeData : public BaseNodeData {
public:
    framework::Json object;

    static RawNodeData fromJson(const framework::Json& json);
    framework::Json toJson() const override { return object; }
    NodeDataPtr clone() const override { return std::make_shared<RawNodeData>(*this); }
};

}  // namespace qd::models
