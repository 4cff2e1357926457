#include "models/research/research_group.h"

#include "models/research/research_group_text.h"

namespace qd::models {

using framework::field;
using framework::Required;

const framework::RecordSchema<ResearchGroup>& ResearchGroup::schema() {
    using R = ResearchGroup;
    static const framework::RecordSchema<R> s{
        field("id", &R::id, Required),
        field("userId", &R::userId, Required),
        field("name", &R::name, Required),
        field("description", &R::description),
        field("scope", &R::scope, Required),
        field("type", &R::type, Required),
        field("status", &R::status, Required),
        field("projectId", &R::projectId, Required),
        field("subjectNavId", &R::subjectNavId, Required),
        field("researchNavId", &R::researchNavId, Required),
        field("numPrefix", &R::numPrefix),
        field("autoNum", &R::autoNum),
        field("showHealthy", &R::showHealthy),
        field("pushWithMsg", &R::pushWithMsg),
        field("startTime", &R::startTime),
        field("endTime", &R::endTime),
        field("createTime", &R::createTime),
        field("updateTime", &R::updateTime),
        field("selected", &R::selected, Required),
        field("subjectTags", &R::subjectTags),
        field("researchTags", &R::researchTags),
        field("phases", &R::phases),
    };
    return s;
}

QString ResearchGroup::startTimeStr() const {
    return research_group_text::date(startTime);
}

QString ResearchGroup::endTimeStr() const {
    return research_group_text::date(endTime);
}

QString ResearchGroup::toString() const {
    return research_group_text::describe(*this);
}

}  // namespace qd::models
