#include "framework/models/app/init_wechat.h"

namespace qd::framework {

const RecordSchema<InitWechat>& InitWechat::schema() {
    static const RecordSchema<InitWechat> s{
        field("autologin", &InitWechat::autologin, Required),
        field("userId", &InitWechat::userId, Required),
        field("openId", &InitWechat::openId, Required),
    };
    return s;
}

}  // namespace qd::framework
