#pragma once

#include "framework/core/record.h"
#include "framework/models/account/user_info.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace qd::framework {

// Body of the login check; only written. The check sends the application code and three empty
// texts.
struct AuthCheckReq {
    QString appCode;
    QString unionId;
    QString openId;
    QString phone;

    static const RecordSchema<AuthCheckReq>& schema();
};

// Reply of the login check.
struct AuthCheckResp {
    bool guide = false;  // the account must go through the login screens again
    QString openId;
    qint64 userId = -1;
    int status = 0;
    QString token;
    std::optional<UserInfo> userInfo;

    static const RecordSchema<AuthCheckResp>& schema();
};

}  // namespace qd::framework
