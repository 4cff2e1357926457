#include "framework/models/account/user_info.h"

#include "framework/models/common/display_colors.h"
#include "framework/models/common/time_format.h"

namespace qd::framework {

namespace {

const QString kTimePattern = QStringLiteral("yyyy-MM-dd HH:mm");

}  // namespace

const RecordSchema<UserInfo>& UserInfo::schema() {
    static const RecordSchema<UserInfo> s{
        field("userId", &UserInfo::userId, Required),
        field("account", &UserInfo::account),
        field("openId", &UserInfo::openId),
        field("unionId", &UserInfo::unionId),
        field("nickName", &UserInfo::nickName),
        field("avatarUrl", &UserInfo::avatarUrl),
        field("avatarVector", &UserInfo::avatarVector),
        field("type", &UserInfo::type, Required),
        field("status", &UserInfo::status, Required),
        field("code", &UserInfo::code),
        field("token", &UserInfo::token),
        field("isVirtual", &UserInfo::isVirtual),
        field("phoneNumber", &UserInfo::phoneNumber),
        field("thirdIndex", &UserInfo::thirdIndex),
        field("recordNumber", &UserInfo::recordNumber),
        field("gender", &UserInfo::gender),
        field("ageGroup", &UserInfo::ageGroup),
        field("identity", &UserInfo::identity),
        field("birthday", &UserInfo::birthday),
        field("introduction", &UserInfo::introduction),
        field("recordPhone", &UserInfo::recordPhone),
        field("family", &UserInfo::family),
        field("tenant", &UserInfo::tenant),
        field("merchant", &UserInfo::merchant),
        field("channel", &UserInfo::channel),
        field("createTime", &UserInfo::createTime),
        field("registerTime", &UserInfo::registerTime),
        field("loginTime", &UserInfo::loginTime),
        field("trialTime", &UserInfo::trialTime),
        field("groupId", &UserInfo::groupId),
    };
    return s;
}

QString UserInfo::createTimeStr() const {
    return formatLocalTime(createTime.value_or(0), kTimePattern);
}

QString UserInfo::loginTimeStr() const {
    return formatLocalTime(loginTime.value_or(0), kTimePattern);
}

double UserInfo::opacity() const {
    return status == 2 ? 0.3 : 1.0;
}

QColor UserInfo::statusColor() const {
    switch (status) {
        case 0:
        case 5:
            return DisplayColors::orange();
        case 2:
            return DisplayColors::grey();
        default:
            return DisplayColors::green();
    }
}

QString UserInfo::formatAvatar(const QString& currentHost, const QStringList& formerHosts) const {
    for (const QString& former : formerHosts) {
        // An unset host setting would otherwise match everywhere and splice the host between
        // every character.
        if (!former.isEmpty() && avatarUrl.contains(former)) {
            return QString(avatarUrl).replace(former, currentHost);
        }
    }
    return avatarUrl;
}

}  // namespace qd::framework
