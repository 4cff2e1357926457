#include "models/clinical/user_profile.h"

namespace qd::models {

using framework::field;
using framework::Required;

const framework::RecordSchema<UserProfile>& UserProfile::schema() {
    using R = UserProfile;
    static const framework::RecordSchema<R> s{
        field("id", &R::id, Required),
        field("doctorId", &R::doctorId, Required),
        field("userId", &R::userId),
        field("groupId", &R::groupId),
        field("projectId", &R::projectId),
        field("guardianId", &R::guardianId),
        field("clinicalNum", &R::clinicalNum),
        field("clinicalIndex", &R::clinicalIndex),
        field("visitNo", &R::visitNo),
        field("name", &R::name, Required),
        field("remark", &R::remark),
        field("content", &R::content),
        field("code", &R::code),
        field("phone", &R::phone),
        field("bindStatus", &R::bindStatus),
        field("type", &R::type, Required),
        field("status", &R::status, Required),
        field("stars", &R::stars),
        field("gender", &R::gender, Required),
        field("age", &R::age, Required),
        field("createTime", &R::createTime, Required),
        field("updateTime", &R::updateTime, Required),
        field("nickName", &R::nickName),
        field("avatarUrl", &R::avatarUrl),
        field("phoneNumber", &R::phoneNumber),
        field("doctorName", &R::doctorName),
    };
    return s;
}

}  // namespace qd::models
