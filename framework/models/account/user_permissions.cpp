#include "framework/models/account/user_permissions.h"

namespace qd::framework {

const RecordSchema<UserFunction>& UserFunction::schema() {
    static const RecordSchema<UserFunction> s{
        field("text", &UserFunction::text, Required),
        field("code", &UserFunction::code, Required),
        field("jsonId", &UserFunction::jsonId, Required),
        field("type", &UserFunction::type, Required),
    };
    return s;
}

const RecordSchema<UserPermissions>& UserPermissions::schema() {
    static const RecordSchema<UserPermissions> s{
        field("userInfo", &UserPermissions::userInfo, Required),
        field("pages", &UserPermissions::pages),
        field("permissions", &UserPermissions::permissions),
        field("jsons", &UserPermissions::jsons),
        field("indexes", &UserPermissions::indexes),
        field("functions", &UserPermissions::functions),
    };
    return s;
}

}  // namespace qd::framework
