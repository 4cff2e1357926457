#pragma once

#include "framework/core/record.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace qd::framework {

// One granted permission row of the permission administration.
struct UserPermission {
    qint64 id = 0;
    qint64 userId = 0;
    QString appCode;
    QString permission;
    std::optional<qint64> createTime;
    std::optional<qint64> updateTime;

    static const RecordSchema<UserPermission>& schema();
};

}  // namespace qd::framework
