#include "framework/models/navigation/nav_content_node_data.h"

namespace qd::framework {

const RecordSchema<NavContentNodeData>& NavContentNodeData::schema() {
    static const RecordSchema<NavContentNodeData> s{
        field("nodeId", &NavContentNodeData::nodeId, Required),
        field("fixedNodeId", &NavContentNodeData::fixedNodeId, Required),
        field("nodeType", &NavContentNodeData::nodeType, Required),
        field("text", &NavContentNodeData::text, Required),
        field("img", &NavContentNodeData::img, Required),
        field("tableType", &NavContentNodeData::tableType),
        field("navType", &NavContentNodeData::navType, Required),
        field("modeType", &NavContentNodeData::modeType, Required),
        field("contentType", &NavContentNodeData::contentType),
        field("jsonId", &NavContentNodeData::jsonId),
        field("tmpId", &NavContentNodeData::tmpId),
        field("intro", &NavContentNodeData::intro),
        field("minutes", &NavContentNodeData::minutes),
        field("virtualName", &NavContentNodeData::virtualName),
        field("age", &NavContentNodeData::age),
        field("gender", &NavContentNodeData::gender),
        field("virtualType", &NavContentNodeData::virtualType),
        field("virtualId", &NavContentNodeData::virtualId),
        field("path", &NavContentNodeData::path),
        field("eventType", &NavContentNodeData::eventType),
        field("prompt", &NavContentNodeData::prompt),
        field("elementKind", &NavContentNodeData::elementKind),
        field("stars", &NavContentNodeData::stars, Required),
        field("language", &NavContentNodeData::language),
        field("extend", &NavContentNodeData::extend),
    };
    return s;
}

int NavContentNodeData::flowType() const {
    switch (tableType.value_or(-1)) {
        case 3:
            return 4;
        case 4:
            return 3;
        case 7:
            return 8;
        case 10:
            return 7;
        case 13:
            return 6;
        case 14:
            return 18;
        case 21:
            return 34;
        case 25:
        case 26:
        case 41:
        case 42:
        case 43:
        case 44:
        case 45:
        case 46:
        case 47:
            return 39;
        case 29:
            return 1;
        default:
            return 0;
    }
}

}  // namespace qd::framework
