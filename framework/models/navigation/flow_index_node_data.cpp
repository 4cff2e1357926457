#include "framework/models/navigation/flow_index_node_data.h"

namespace qd::framework {

const RecordSchema<FlowIndexNodeData>& FlowIndexNodeData::schema() {
    static const RecordSchema<FlowIndexNodeData> s{
        field("nodeId", &FlowIndexNodeData::nodeId, Required),
        field("nodeType", &FlowIndexNodeData::nodeType, Required),
        field("recordType", &FlowIndexNodeData::recordType),
        field("flowType", &FlowIndexNodeData::flowType),
        field("subType", &FlowIndexNodeData::subType),
        field("jsonId", &FlowIndexNodeData::jsonId, Required),
        field("group", &FlowIndexNodeData::group, Required),
        field("key", &FlowIndexNodeData::key, Required),
        field("text", &FlowIndexNodeData::text, Required),
        field("img", &FlowIndexNodeData::img, Required),
        field("description", &FlowIndexNodeData::description),
        field("options", &FlowIndexNodeData::options),
    };
    return s;
}

}  // namespace qd::framework
