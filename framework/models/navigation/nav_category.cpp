#include "framework/models/navigation/nav_category.h"

namespace qd::framework {

const RecordSchema<NavCategory>& NavCategory::schema() {
    static const RecordSchema<NavCategory> s{
        field("nodeId", &NavCategory::nodeId, Required),
        field("text", &NavCategory::text, Required),
        field("index", &NavCategory::index, Required),
        field("nodeType", &NavCategory::nodeType, Required),
        field("list", &NavCategory::list),
        field("showList", &NavCategory::showList, Required),
        field("options", &NavCategory::options),
    };
    return s;
}

}  // namespace qd::framework
