#include "models/nodes/nav_node_data.h"

#include "models/nodes/node_fields.h"

namespace qd::models {

using namespace framework;
namespace nf = node_fields;

namespace {

// The one writer and reader of both navigation entries.
template <class D>
const RecordSchema<D>& navSchema() {
    static const RecordSchema<D> s{
        nf::text<D>(),
        nf::nodeId<D>(),
        nf::nodeType<D>(),
        field<D>("jsonId", &D::jsonId),
        field<D>("img", &D::img),
        field<D>("tableType", &D::tableType),
        field<D>("navType", &D::navType, Required),
        field<D>("modeType", &D::modeType, Required),
        field<D>("contentType", &D::contentType),
        field<D>("intro", &D::intro),
        field<D>("minutes", &D::minutes),
        field<D>("stars", &D::stars, Required),
    };
    return s;
}

}  // namespace

const RecordSchema<NavCategoryNodeData>& NavCategoryNodeData::schema() {
    using D = NavCategoryNodeData;
    static const RecordSchema<D> s{
        nf::text<D>(),
        nf::nodeId<D>(),
        nf::nodeType<D>(),
        field("fixedNodeId", &D::fixedNodeId, Required),
        field("index", &D::index, Required),
    };
    return s;
}

const RecordSchema<NavQuizNodeData>& NavQuizNodeData::schema() {
    return navSchema<NavQuizNodeData>();
}

const RecordSchema<NavToolsNodeData>& NavToolsNodeData::schema() {
    return navSchema<NavToolsNodeData>();
}

}  // namespace qd::models
