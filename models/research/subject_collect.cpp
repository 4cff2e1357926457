#include "models/research/subject_collect.h"

#include "framework/core/clock.h"
#include "framework/models/common/time_format.h"

namespace qd::models {

using framework::field;
using framework::Required;

const framework::RecordSchema<SubjectCollect>& SubjectCollect::schema() {
    using R = SubjectCollect;
    static const framework::RecordSchema<R> s{
        field("id", &R::id, Required),
        field("subjectId", &R::subjectId, Required),
        field("researchId", &R::researchId, Required),
        field("name", &R::name, Required),
        field("url", &R::url, Required),
        field("path", &R::path),
        field("jobId", &R::jobId),
        field("content", &R::content),
        field("remark", &R::remark),
        field("stat", &R::stat, Required),
        field("size", &R::size, Required),
        field("type", &R::type, Required),
        field("createTime", &R::createTime, Required),
        field("updateTime", &R::updateTime, Required),
    };
    return s;
}

SubjectCollect SubjectCollect::ins(qint64 subjectId, qint64 researchId, const QString& name,
                                   const framework::Clock& clock) {
    SubjectCollect placeholder;
    placeholder.subjectId = subjectId;
    placeholder.researchId = researchId;
    placeholder.name = name;
    placeholder.type = 2;
    placeholder.createTime = clock.nowMs();
    placeholder.updateTime = clock.nowMs();
    return placeholder;
}

QString SubjectCollect::createTimeStr() const {
    return framework::formatLocalTime(createTime, QStringLiteral("yyyy-MM-dd HH:mm"));
}

}  // namespace qd::models
