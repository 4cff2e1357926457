#include "models/report/htp_report.h"

namespace qd::models {

using framework::field;
using framework::Required;

const framework::RecordSchema<HtpReport>& HtpReport::schema() {
    using R = HtpReport;
    static const framework::RecordSchema<R> s{
        field("data", &R::data, Required),
        field("insight", &R::insight),
        field("insightHistory", &R::insightHistory),
        field("feature", &R::feature),
        field("featureHistory", &R::featureHistory),
        field("report", &R::report),
        field("reportHistory", &R::reportHistory),
        field("original", &R::original),
    };
    return s;
}

}  // namespace qd::models
