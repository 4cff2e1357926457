#include "models/research/user_summary_simple.h"

#include "framework/models/common/time_format.h"

namespace qd::models {

using framework::field;
using framework::Required;

UserSummarySimple::UserSummarySimple() {
    type = 1;
}

const framework::RecordSchema<UserSummarySimple>& UserSummarySimple::schema() {
    using R = UserSummarySimple;
    static const framework::RecordSchema<R> s{
        field<R>("id", &R::id, Required),
        field<R>("text", &R::text, Required),
        field<R>("createTime", &R::createTime, Required),
        field<R>("recordTime", &R::recordTime),
        field<R>("jsonId", &R::jsonId, Required),
        field<R>("flowType", &R::flowType, Required),
        field<R>("userId", &R::userId, Required),
        field<R>("twinId", &R::twinId),
        field<R>("startTime", &R::startTime),
        field<R>("endTime", &R::endTime),
        field<R>("nodeId", &R::nodeId, Required),
        field<R>("groupId", &R::groupId, Required),
        field<R>("img", &R::img),
        field<R>("summary", &R::summary),
        field<R>("archiveId", &R::archiveId),
        field<R>("archiveName", &R::archiveName),
        field<R>("twinName", &R::twinName),
        field<R>("userName", &R::userName),
        field<R>("detail", &R::detail),
        field<R>("phase", &R::phase),
    };
    return s;
}

framework::Json UserSummarySimple::toJson() const {
    return schema().write(*this);
}

QString UserSummarySimple::createTimeStr() const {
    return framework::formatTime(createTime, QStringLiteral("/"), QStringLiteral("MM-dd HH:mm"));
}

}  // namespace qd::models
