#include "models/agent/learn/case_five_identify_scoring_record.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<CaseFiveIdentifyScoringRecord>& CaseFiveIdentifyScoringRecord::schema() {
    static const RecordSchema<CaseFiveIdentifyScoringRecord> s{
        field("score", &CaseFiveIdentifyScoringRecord::score, Required),
        field("tipRecords", &CaseFiveIdentifyScoringRecord::tipRecords, Required),
        field("recommendRecords", &CaseFiveIdentifyScoringRecord::recommendRecords, Required),
    };
    return s;
}

CaseFiveIdentifyScoringRecord CaseFiveIdentifyScoringRecord::fromJson(const Json& json) {
    return framework::fromJson<CaseFiveIdentifyScoringRecord>(json);
}

Json CaseFiveIdentifyScoringRecord::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
