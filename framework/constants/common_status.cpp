#include "framework/constants/common_status.h"

namespace qd::framework {

QList<CommonStatus::Option> CommonStatus::getOptions() {
    return {{0, QStringLiteral("停用")}, {1, QStringLiteral("正常")}};
}

}  // namespace qd::framework
