#include "framework/constants/task_status.h"

#include "framework/constants/code_table.h"

#include <array>

namespace qd::framework {

namespace {

constexpr std::array<CodeName, 7> kTaskStates{{
    {0, u"已废弃"},
    {1, u"未开始"},
    {2, u"进行中"},
    {3, u"已完成"},
    {4, u"已过期"},
    {5, u"已保存"},
    {6, u"审核中"},
}};

}  // namespace

QString TaskStatus::toName(int code) {
    return nameOfCode(kTaskStates, code);
}

}  // namespace qd::framework
