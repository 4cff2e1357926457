#include "models/research/rule_input_item_data.h"

namespace qd::models {

using namespace framework;

const RecordSchema<RuleInputItemData>& RuleInputItemData::schema() {
    using D = RuleInputItemData;
    static const RecordSchema<D> s{
        field("tableName", &D::tableName, Required),
        field("keywords", &D::keywords),
        field("maxCount", &D::maxCount, Required),
        custom<D>(
            "recentMinutes",
            [](const Json& value, D& rule, const JsonPath& path) {
                if (!value.is_number()) {
                    path.failType("a number", value);
                }
                rule.recentMinutes = value;
            },
            [](const D& rule) { return rule.recentMinutes; }, Required),
    };
    return s;
}

}  // namespace qd::models
