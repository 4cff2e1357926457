#pragma once

#include "framework/core/record.h"
#include "framework/models/account/user_info.h"
#include "framework/models/app/init_wechat.h"

#include <QtGlobal>

#include <optional>

namespace qd::framework {

// Reply of the application start call. Every key but "userInfo" is required; the defaults are
// those of a value built in code.
struct InitData {
    int status = 0;
    int type = 2;
    qint64 userId = 0;
    qint64 time = 0;
    // Absent or null: no account record.
    std::optional<UserInfo> userInfo;
    InitWechat wechat;

    static const RecordSchema<InitData>& schema();
};

}  // namespace qd::framework
