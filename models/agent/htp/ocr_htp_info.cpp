#include "models/agent/htp/ocr_htp_info.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<OcrHtpInfo>& OcrHtpInfo::schema() {
    static const RecordSchema<OcrHtpInfo> s{
        field("htpUserName", &OcrHtpInfo::htpUserName, Required),
        field("htpUserAge", &OcrHtpInfo::htpUserAge, Required),
        field("htpUserGender", &OcrHtpInfo::htpUserGender, Required),
        field("htpUserPhone", &OcrHtpInfo::htpUserPhone, Required),
        field("htpUserNumber", &OcrHtpInfo::htpUserNumber, Required),
        field("htpUserNumber2", &OcrHtpInfo::htpUserNumber2, Required),
        field("htpUserJob", &OcrHtpInfo::htpUserJob, Required),
        field("htpUserEdu", &OcrHtpInfo::htpUserEdu, Required),
        field("htpUserICU", &OcrHtpInfo::htpUserICU, Required),
        field("htpUserChiefComplaint", &OcrHtpInfo::htpUserChiefComplaint, Required),
    };
    return s;
}

OcrHtpInfo OcrHtpInfo::fromJson(const Json& json) {
    return framework::fromJson<OcrHtpInfo>(json);
}

Json OcrHtpInfo::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
