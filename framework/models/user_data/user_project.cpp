#include "framework/models/user_data/user_project.h"

#include "framework/models/common/time_format.h"

namespace qd::framework {

const RecordSchema<UserProject>& UserProject::schema() {
    static const RecordSchema<UserProject> s{
        field("id", &UserProject::id, Required),
        field("userId", &UserProject::userId),
        field("name", &UserProject::name, Required),
        field("description", &UserProject::description, Required),
        field("status", &UserProject::status, Required),
        field("startTime", &UserProject::startTime, Required),
        field("endTime", &UserProject::endTime, Required),
        field("createTime", &UserProject::createTime, Required),
        field("finishCount", &UserProject::finishCount),
        field("totalCount", &UserProject::totalCount),
        field("showHealthy", &UserProject::showHealthy),
        field("groupId", &UserProject::groupId),
        field("dutyMode", &UserProject::dutyMode),
    };
    return s;
}

QString UserProject::shortName() const {
    constexpr qsizetype kMaxLength = 8;
    return name.size() <= kMaxLength ? name : name.left(kMaxLength) + QStringLiteral("...");
}

QString UserProject::startTimeStr() const {
    return formatTime(startTime);
}

QString UserProject::endTimeStr() const {
    return formatTime(endTime);
}

QString UserProject::timeStr() const {
    const QString pattern = QStringLiteral("yy/MM/dd");
    return formatLocalTime(startTime, pattern) + QStringLiteral(" - ") + formatLocalTime(endTime, pattern);
}

}  // namespace qd::framework
