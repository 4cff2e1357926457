#include "models/agent/onset/onset_process_details.h"

#include "models/agent/card_width.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<OnsetProcess>& OnsetProcess::schema() {
    static const RecordSchema<OnsetProcess> s{
        field("description", &OnsetProcess::description, Required),
        field("duration", &OnsetProcess::duration),
        field("severity", &OnsetProcess::severity),
        field("location", &OnsetProcess::location),
        field("associatedSymptoms", &OnsetProcess::associatedSymptoms),
        field("aggravatingFactors", &OnsetProcess::aggravatingFactors),
        field("relievingFactors", &OnsetProcess::relievingFactors),
        field("previousEpisodes", &OnsetProcess::previousEpisodes),
        field("familyHistory", &OnsetProcess::familyHistory),
        field("socialHistory", &OnsetProcess::socialHistory),
        field("medicationHistory", &OnsetProcess::medicationHistory),
        field("allergies", &OnsetProcess::allergies),
        field("riskFactors", &OnsetProcess::riskFactors),
        field("lifestyleFactors", &OnsetProcess::lifestyleFactors),
        field("diagnosticTests", &OnsetProcess::diagnosticTests),
        field("treatmentHistory", &OnsetProcess::treatmentHistory),
        field("followUpPlan", &OnsetProcess::followUpPlan),
        field("additionalNotes", &OnsetProcess::additionalNotes),
        field("onsetDate", &OnsetProcess::onsetDate),
        field("recordDate", &OnsetProcess::recordDate),
    };
    return s;
}

OnsetProcess OnsetProcess::fromJson(const Json& json) {
    return framework::fromJson<OnsetProcess>(json);
}

Json OnsetProcess::toJson() const {
    return schema().write(*this);
}

const RecordSchema<OnsetProcessDetails>& OnsetProcessDetails::schema() {
    static const RecordSchema<OnsetProcessDetails> s{
        field("details", &OnsetProcessDetails::details),
    };
    return s;
}

OnsetProcessDetails OnsetProcessDetails::fromJson(const Json& json) {
    return framework::fromJson<OnsetProcessDetails>(json);
}

Json OnsetProcessDetails::toJson() const {
    return schema().write(*this);
}

double OnsetProcessDetails::calculateWidth(double width) const {
    return cardWidth(details.size(), width, width - 110, 110, 400);
}

}  // namespace qd::models
