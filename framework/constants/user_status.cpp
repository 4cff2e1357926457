#include "framework/constants/user_status.h"

#include "framework/constants/code_table.h"

#include <array>

namespace qd::framework {

namespace {

// Material orange 500 and grey 500; opacities as alpha = round(opacity × 255).
constexpr QColor kOrange40{0xFF, 0x98, 0x00, 102};
constexpr QColor kGrey40{0x9E, 0x9E, 0x9E, 102};
constexpr QColor kGrey10{0x9E, 0x9E, 0x9E, 26};

struct StatusRow {
    int code;
    QStringView name;
    QColor color;
};

constexpr std::array<StatusRow, 9> kStates{{
    {0, u"审核中", kOrange40},
    {1, u"正常", kGrey10},
    {2, u"禁用", kGrey40},
    {3, u"下线", kGrey40},
    {4, u"未激活", kGrey40},
    {5, u"待审核", kOrange40},
    {6, u"拒绝", kGrey40},
    {7, u"试用中", kGrey10},
    {10, u"已注销", kGrey10},
}};

const StatusRow* find(int code) {
    for (const StatusRow& row : kStates) {
        if (row.code == code) {
            return &row;
        }
    }
    return nullptr;
}

}  // namespace

QString UserStatus::toName(int code) {
    const StatusRow* row = find(code);
    return row != nullptr ? row->name.toString() : kUnknownName.toString();
}

QColor UserStatus::toColor(int code) {
    const StatusRow* row = find(code);
    return row != nullptr ? row->color : kGrey10;
}

}  // namespace qd::framework
