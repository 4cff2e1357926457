#include "models/agent/treatment/drug_prescriptions.h"

#include "models/agent/card_width.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<DrugPrescription>& DrugPrescription::schema() {
    static const RecordSchema<DrugPrescription> s{
        field("name", &DrugPrescription::name, Required),
        field("dosage", &DrugPrescription::dosage),
        field("frequency", &DrugPrescription::frequency),
        field("duration", &DrugPrescription::duration),
        field("route", &DrugPrescription::route),
        field("instructions", &DrugPrescription::instructions),
        field("sideEffects", &DrugPrescription::sideEffects),
        field("notes", &DrugPrescription::notes),
        field("references", &DrugPrescription::references),
    };
    return s;
}

DrugPrescription DrugPrescription::fromJson(const Json& json) {
    return framework::fromJson<DrugPrescription>(json);
}

Json DrugPrescription::toJson() const {
    return schema().write(*this);
}

const RecordSchema<DrugPrescriptions>& DrugPrescriptions::schema() {
    static const RecordSchema<DrugPrescriptions> s{
        field("prescriptions", &DrugPrescriptions::prescriptions),
    };
    return s;
}

DrugPrescriptions DrugPrescriptions::fromJson(const Json& json) {
    return framework::fromJson<DrugPrescriptions>(json);
}

Json DrugPrescriptions::toJson() const {
    return schema().write(*this);
}

double DrugPrescriptions::calculateWidth(double width) const {
    return cardWidth(prescriptions.size(), width, width - 110, 110, 300);
}

}  // namespace qd::models
