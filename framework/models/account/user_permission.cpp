#include "framework/models/account/user_permission.h"

namespace qd::framework {

const RecordSchema<UserPermission>& UserPermission::schema() {
    static const RecordSchema<UserPermission> s{
        field("id", &UserPermission::id, Required),
        field("userId", &UserPermission::userId, Required),
        field("appCode", &UserPermission::appCode, Required),
        field("permission", &UserPermission::permission, Required),
        field("createTime", &UserPermission::createTime),
        field("updateTime", &UserPermission::updateTime),
    };
    return s;
}

}  // namespace qd::framework
