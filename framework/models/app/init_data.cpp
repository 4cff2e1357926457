#include "framework/models/app/init_data.h"

namespace qd::framework {

const RecordSchema<InitData>& InitData::schema() {
    static const RecordSchema<InitData> s{
        field("status", &InitData::status, Required), field("type", &InitData::type, Required),
        field("userId", &InitData::userId, Required), field("time", &InitData::time, Required),
        field("userInfo", &InitData::userInfo),       field("wechat", &InitData::wechat, Required),
    };
    return s;
}

}  // namespace qd::framework
