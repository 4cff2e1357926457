#include "models/skill/skill_refs.h"
#include "framework/models/navigation/nav_category.h"

#include <gtest/gtest.h>

namespace qd::models {
namespace {

using framework::Json;

// An item of the given table type; the flow type follows from it (29 → 1, 4 → 3, 3 → 4, 10 → 7,
// 7 → 8).
framework::NavContentNodeData item(int tableType, std::optional<qint64> jsonId) {
    framework::NavContentNodeData node;
    node.tableType = tableType;
    node.jsonId = jsonId;
    return node;
}

TEST(SkillRefs, KindsInFirstOrderIdsWithoutRepeats) {
    framework::NavCategory first;
    first.list = {item(4, 11), item(7, 11), item(10, 5)};  // flow types 3, 8, 7
    framework::NavCategory second;
    second.list = {item(29, std::nullopt), item(3, 12), item(29, std::nullopt),
                   item(3, 11)};  // flow types 1, 4, 1, 4
    const SkillRefs refs = SkillRefs::fromCategories({first, framework::NavCategory(), second});
    EXPECT_EQ(
        refs.toJson(),
        Json::parse(R"([{"type": 1, "ids": [11, 12]}, {"type": 16, "ids": [5]}, {"type": 0, "ids": [-1]}])"));

    EXPECT_TRUE(SkillRefs::fromCategories({}).refs.isEmpty());
    EXPECT_TRUE(SkillRefs::fromCategories({framework::NavCategory()}).refs.isEmpty());
}

}  // namespace
}  // namespace qd::models
