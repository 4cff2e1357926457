#pragma once

#include "framework/core/record.h"
#include "framework/models/account/user_info.h"

#include <QString>
#include <QtGlobal>

namespace qd::framework {

// Reply of code login, password login, account login and registration.
struct VerifySmsResp {
    QString token;
    QString unionId;
    QString openId;
    QString phone;
    qint64 userId = 0;
    // Decides whether the account may enter, not the status inside `userInfo`.
    int status = 0;
    UserInfo userInfo;

    static const RecordSchema<VerifySmsResp>& schema();
};

}  // namespace qd::framework
