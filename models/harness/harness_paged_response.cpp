#include "models/harness/harness_paged_response.h"

#include "models/harness/harness_admin_json.h"

namespace qd::models::harness_admin {

QList<framework::Json> pageItems(const framework::Json& object) {
    return extractList(object, {"records", "items", "list", "rows", "result", "data"});
}

std::optional<qint64> pageTotal(const framework::Json& object) {
    for (const char* key : {"total", "totalCount", "count"}) {
        if (const auto total = harness::asIntOrNull(harness::member(object, key))) {
            return total;
        }
    }
    return std::nullopt;
}

}  // namespace qd::models::harness_admin
