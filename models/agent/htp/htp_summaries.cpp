#include "models/agent/htp/htp_summaries.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<HtpSummary>& HtpSummary::schema() {
    static const RecordSchema<HtpSummary> s{
        field("content", &HtpSummary::content, Required),
    };
    return s;
}

HtpSummary HtpSummary::fromJson(const Json& json) {
    return framework::fromJson<HtpSummary>(json);
}

Json HtpSummary::toJson() const {
    return schema().write(*this);
}

const RecordSchema<PreliminaryAnalysisSummary>& PreliminaryAnalysisSummary::schema() {
    static const RecordSchema<PreliminaryAnalysisSummary> s{
        field("content", &PreliminaryAnalysisSummary::content, Required),
    };
    return s;
}

PreliminaryAnalysisSummary PreliminaryAnalysisSummary::fromJson(const Json& json) {
    return framework::fromJson<PreliminaryAnalysisSummary>(json);
}

Json PreliminaryAnalysisSummary::toJson() const {
    return schema().write(*this);
}

const RecordSchema<ImageSummary>& ImageSummary::schema() {
    static const RecordSchema<ImageSummary> s{
        field("content", &ImageSummary::content, Required),
    };
    return s;
}

ImageSummary ImageSummary::fromJson(const Json& json) {
    return framework::fromJson<ImageSummary>(json);
}

Json ImageSummary::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
