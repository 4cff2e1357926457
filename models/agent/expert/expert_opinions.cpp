#include "models/agent/expert/expert_opinions.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<ExpertOpinion>& ExpertOpinion::schema() {
    static const RecordSchema<ExpertOpinion> s{
        field("expertName", &ExpertOpinion::expertName, Required),
        field("opinions", &ExpertOpinion::opinions),
    };
    return s;
}

ExpertOpinion ExpertOpinion::fromJson(const Json& json) {
    return framework::fromJson<ExpertOpinion>(json);
}

Json ExpertOpinion::toJson() const {
    return schema().write(*this);
}

const RecordSchema<ExpertOpinions>& ExpertOpinions::schema() {
    static const RecordSchema<ExpertOpinions> s{
        field("expertsAndOpinions", &ExpertOpinions::expertsAndOpinions, Required),
    };
    return s;
}

ExpertOpinions ExpertOpinions::fromJson(const Json& json) {
    return framework::fromJson<ExpertOpinions>(json);
}

Json ExpertOpinions::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
