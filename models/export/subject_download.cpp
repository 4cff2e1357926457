#include "models/export/subject_download.h"

namespace qd::models {

using framework::field;
using framework::Required;

const framework::RecordSchema<SubjectDownloadRequest>& SubjectDownloadRequest::schema() {
    using R = SubjectDownloadRequest;
    static const framework::RecordSchema<R> s{
        field("subjectId", &R::subjectId, Required),
        field("startTime", &R::startTime, Required),
        field("endTime", &R::endTime, Required),
        field("simple", &R::simple),
    };
    return s;
}

const framework::RecordSchema<SubjectDownloadVO>& SubjectDownloadVO::schema() {
    using R = SubjectDownloadVO;
    static const framework::RecordSchema<R> s{
        field("quizList", &R::quizList, Required),
        field("summaryList", &R::summaryList, Required),
        field("heartList", &R::heartList),
        field("bloodOxygenList", &R::bloodOxygenList),
        field("hrvList", &R::hrvList),
        field("sleepList", &R::sleepList),
        field("stepList", &R::stepList),
        field("temperatureList", &R::temperatureList),
        field("bloodPressureList", &R::bloodPressureList),
    };
    return s;
}

}  // namespace qd::models
