#include "models/report/psy_report.h"

namespace qd::models {

using framework::field;
using framework::Required;

const framework::RecordSchema<PsyReportData>& PsyReportData::schema() {
    using R = PsyReportData;
    static const framework::RecordSchema<R> s{
        field("researchId", &R::researchId),
        field("subjectId", &R::subjectId),
        field("groupId", &R::groupId),
        field("localPath", &R::localPath, Required),
        field("cloudPath", &R::cloudPath, Required),
    };
    return s;
}

const framework::RecordSchema<PsyReportContent>& PsyReportContent::schema() {
    using R = PsyReportContent;
    static const framework::RecordSchema<R> s{
        field("userId", &R::userId),
        field("reportData", &R::reportData),
    };
    return s;
}

}  // namespace qd::models
