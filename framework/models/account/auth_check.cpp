#include "framework/models/account/auth_check.h"

namespace qd::framework {

const RecordSchema<AuthCheckReq>& AuthCheckReq::schema() {
    static const RecordSchema<AuthCheckReq> s{
        field("appCode", &AuthCheckReq::appCode),
        field("unionId", &AuthCheckReq::unionId),
        field("openId", &AuthCheckReq::openId),
        field("phone", &AuthCheckReq::phone),
    };
    return s;
}

const RecordSchema<AuthCheckResp>& AuthCheckResp::schema() {
    static const RecordSchema<AuthCheckResp> s{
        field("guide", &AuthCheckResp::guide, Required), field("openId", &AuthCheckResp::openId),
        field("userId", &AuthCheckResp::userId),         field("status", &AuthCheckResp::status),
        field("token", &AuthCheckResp::token),           field("userInfo", &AuthCheckResp::userInfo),
    };
    return s;
}

}  // namespace qd::framework
