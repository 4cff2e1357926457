#include "research/models/research_project.h"

#include "framework/models/common/time_format.h"

namespace qd::research {

using framework::field;
using framework::Required;

const framework::RecordSchema<ResearchMember>& ResearchMember::schema() {
    using R = ResearchMember;
    static const framework::RecordSchema<R> s{
        field("id", &R::id, Required),
        field("userId", &R::userId, Required),
        field("projectId", &R::projectId, Required),
        field("userName", &R::userName, Required),
        field("phone", &R::phone, Required),
        field("createTime", &R::createTime),
        field("updateTime", &R::updateTime),
    };
    return s;
}

QString ResearchMember::createTimeStr() const {
    return framework::formatLocalTime(createTime.value_or(0), QStringLiteral("yyyy-MM-dd HH:mm"));
}

const framework::RecordSchema<ResearchProjectDetail>& ResearchProjectDetail::schema() {
    using R = ResearchProjectDetail;
    static const framework::RecordSchema<R> s{
        field("id", &R::id, Required),
        field("name", &R::name, Required),
        field("description", &R::description, Required),
        field("dutyMode", &R::dutyMode),
        field("researchGroup", &R::researchGroup, Required),
        field("startTime", &R::startTime, Required),
        field("endTime", &R::endTime, Required),
    };
    return s;
}

const framework::RecordSchema<ResearchStatistic>& ResearchStatistic::schema() {
    using R = ResearchStatistic;
    static const framework::RecordSchema<R> s{
        field("projectCount", &R::projectCount, Required),
        field("groupCount", &R::groupCount, Required),
        field("subjectCount", &R::subjectCount, Required),
        field("deviceCount", &R::deviceCount, Required),
        field("quizCount", &R::quizCount, Required),
        field("summaryCount", &R::summaryCount, Required),
        field("groupIds", &R::groupIds),  // null or absent: [-1]
        field("quizLineItems", &R::quizLineItems, Required),
        field("summaryLineItems", &R::summaryLineItems, Required),
    };
    return s;
}

}  // namespace qd::research
