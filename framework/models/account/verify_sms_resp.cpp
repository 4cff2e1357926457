#include "framework/models/account/verify_sms_resp.h"

namespace qd::framework {

const RecordSchema<VerifySmsResp>& VerifySmsResp::schema() {
    static const RecordSchema<VerifySmsResp> s{
        field("token", &VerifySmsResp::token, Required),
        field("unionId", &VerifySmsResp::unionId, Required),
        field("openId", &VerifySmsResp::openId, Required),
        field("phone", &VerifySmsResp::phone, Required),
        field("userId", &VerifySmsResp::userId, Required),
        field("status", &VerifySmsResp::status, Required),
        field("userInfo", &VerifySmsResp::userInfo, Required),
    };
    return s;
}

}  // namespace qd::framework
