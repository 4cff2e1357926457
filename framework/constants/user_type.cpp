#include "framework/constants/user_type.h"

#include "framework/constants/code_table.h"

#include <array>

namespace qd::framework {

namespace {

constexpr std::array<CodeName, 9> kUserTypes{{
    {0, u"管理员"},
    {1, u"访客"},
    {2, u"用户"},
    {100, u"专家"},
    {101, u"个人"},
    {200, u"治疗师"},
    {210, u"护理"},
    {500, u"测试"},
    {1000, u"超管理员"},
}};

}  // namespace

QString UserType::toName(int code) {
    return nameOfCode(kUserTypes, code);
}

}  // namespace qd::framework
