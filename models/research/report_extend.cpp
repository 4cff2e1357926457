#include "models/research/report_extend.h"

namespace qd::models {

using framework::field;

const framework::RecordSchema<ReportExtend>& ReportExtend::schema() {
    using R = ReportExtend;
    static const framework::RecordSchema<R> s{
        field("name", &R::name),
        field("gender", &R::gender),
        field("age", &R::age),
        field("nation", &R::nation),
    };
    return s;
}

}  // namespace qd::models
