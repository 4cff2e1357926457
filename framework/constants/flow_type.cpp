#include "framework/constants/flow_type.h"

#include "framework/constants/code_table.h"

#include <array>
#include <optional>

namespace qd::framework {

namespace {

struct FlowRow {
    int type;
    std::optional<int> subType;  // none: any sub-type
    QStringView name;
};

// Rows with a sub-type come before the catch-all row of their type.
constexpr std::array<FlowRow, 9> kFlows{{
    {1, std::nullopt, u"控制器"},
    {7, std::nullopt, u"问卷"},
    {8, std::nullopt, u"工具"},
    {39, 3, u"文书生成"},
    {39, 6, u"工具"},
    {39, 10, u"预问诊"},
    {39, 11, u"智能体"},
    {39, 12, u"辅助问诊"},
    {39, std::nullopt, u"工作流"},
}};

}  // namespace

QString FlowType::toName(int type, int subType) {
    for (const FlowRow& row : kFlows) {
        if (row.type == type && (!row.subType || *row.subType == subType)) {
            return row.name.toString();
        }
    }
    return kUnknownName.toString();
}

}  // namespace qd::framework
