#include "framework/constants/product_line.h"

#include "framework/constants/code_table.h"

#include <array>

namespace qd::framework {

namespace {

constexpr std::array<CodeName, 11> kProductLines{{
    {-1, u"所有"},
    {0, u"通用"},
    {1, u"科研"},
    {2, u"教学"},
    {3, u"助手"},
    {4, u"咨询"},
    {5, u"学校"},
    {6, u"社区"},
    {7, u"医院"},
    {8, u"数疗"},
    {9, u"家庭"},
}};

}  // namespace

QString ProductLine::toName(int code) {
    return nameOfCode(kProductLines, code);
}

}  // namespace qd::framework
