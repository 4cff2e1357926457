#pragma once

#include "framework/core/record.h"

#include <QString>

namespace qd::framework {

// One entry of the built-in merchant table; only written.
struct MerchantInfo {
    int id = 0;  // position in the table
    QString name;
    QString code;
    int type = 1;  // 1 for every built-in entry
    QString tenant;

    static const RecordSchema<MerchantInfo>& schema();
};

}  // namespace qd::framework
