#pragma once

#include "framework/core/record.h"
#include "models/agent/agent_schema.h"

#include <QList>
#include <QString>

namespace qd::models {

// The personal data read from a drawing-test sheet ("OCR_HTP_INFO"). The keys double as the item keys of
// the form that receives the sheet data.
struct OcrHtpInfo final : AgentSchema {
    QString htpUserName;
    QString htpUserAge;
    QString htpUserGender;
    QString htpUserPhone;
    QString htpUserNumber;
    QString htpUserNumber2;
    QString htpUserJob;
    QString htpUserEdu;
    QString htpUserICU;
    QString htpUserChiefComplaint;

    static const framework::RecordSchema<OcrHtpInfo>& schema();
    static OcrHtpInfo fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "OcrHtpInfo"; }
};

}  // namespace qd::models
