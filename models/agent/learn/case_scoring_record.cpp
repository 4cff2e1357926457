#include "models/agent/learn/case_scoring_record.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<CaseScoringRecord>& CaseScoringRecord::schema() {
    static const RecordSchema<CaseScoringRecord> s{
        field("summary", &CaseScoringRecord::summary, Required),
        field("directoryList", &CaseScoringRecord::directoryList, Required),
    };
    return s;
}

CaseScoringRecord CaseScoringRecord::fromJson(const Json& json) {
    return framework::fromJson<CaseScoringRecord>(json);
}

Json CaseScoringRecord::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
