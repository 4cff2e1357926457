#include "framework/models/user_data/user_data.h"

#include "framework/models/common/display_colors.h"

namespace qd::framework {

QString UserData::label() const {
    return title;
}

QColor UserData::color() const {
    return DisplayColors::green();
}

QString UserData::typeName() const {
    return type ? QStringLiteral("表单") : QStringLiteral("未知");
}

std::optional<int> UserData::tableDataType() const {
    return std::nullopt;
}

}  // namespace qd::framework
