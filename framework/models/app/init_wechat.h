#pragma once

#include "framework/core/record.h"

#include <QString>
#include <QtGlobal>

namespace qd::framework {

// State of the WeChat login at start; every key is required.
struct InitWechat {
    bool autologin = false;
    qint64 userId = 0;
    QString openId;

    static const RecordSchema<InitWechat>& schema();

    bool operator==(const InitWechat&) const = default;
};

}  // namespace qd::framework
