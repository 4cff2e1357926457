#include "models/nodes/matrix_item_data.h"

#include "models/nodes/node_factories.h"

namespace qd::models {

using namespace framework;

const RecordSchema<MatrixItemData>& MatrixItemData::schema() {
    static const RecordSchema<MatrixItemData> s{
        field("text", &MatrixItemData::text, Required),
        field("nodeType", &MatrixItemData::nodeType, Required),
        field("nodeData", &MatrixItemData::nodeData),
    };
    return s;
}

NodeDataPtr MatrixItemData::info() const {
    if (!info_) {
        info_ = matrixCellNodeData(nodeType, nodeData);
    }
    return info_;
}

}  // namespace qd::models
