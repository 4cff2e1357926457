#include "framework/models/app/check_update.h"

namespace qd::framework {

const RecordSchema<CheckUpdate>& CheckUpdate::schema() {
    static const RecordSchema<CheckUpdate> s{
        field("code", &CheckUpdate::code, Required),
        field("msg", &CheckUpdate::msg, Required),
        field("updateStatus", &CheckUpdate::updateStatus, Required),
        field("versionCode", &CheckUpdate::versionCode, Required),
        field("versionName", &CheckUpdate::versionName, Required),
        field("modifyContent", &CheckUpdate::modifyContent, Required),
        field("uploadTime", &CheckUpdate::uploadTime, Required),
        field("size", &CheckUpdate::size, Required),
        field("md5", &CheckUpdate::md5, Required),
        field("downloadUrl", &CheckUpdate::downloadUrl, Required),
    };
    return s;
}

}  // namespace qd::framework
