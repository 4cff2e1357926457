#include "models/agent/clinical/clinical_quality_scoring.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<ClinicalQualityScoring>& ClinicalQualityScoring::schema() {
    static const RecordSchema<ClinicalQualityScoring> s{
        field("currentScore", &ClinicalQualityScoring::currentScore, Required),
        field("criteriaScore", &ClinicalQualityScoring::criteriaScore, Required),
        field("info", &ClinicalQualityScoring::info, Required),
        field("title", &ClinicalQualityScoring::title, Required),
        field("prop", &ClinicalQualityScoring::prop, Required),
    };
    return s;
}

ClinicalQualityScoring ClinicalQualityScoring::fromJson(const Json& json) {
    return framework::fromJson<ClinicalQualityScoring>(json);
}

Json ClinicalQualityScoring::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
