#include "models/agent/treatment/physical_therapies.h"

#include "models/agent/card_width.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<PhysicalTherapy>& PhysicalTherapy::schema() {
    static const RecordSchema<PhysicalTherapy> s{
        field("name", &PhysicalTherapy::name, Required),
        field("params", &PhysicalTherapy::params),
        field("frequency", &PhysicalTherapy::frequency),
        field("duration", &PhysicalTherapy::duration),
        field("instructions", &PhysicalTherapy::instructions),
        field("description", &PhysicalTherapy::description),
        field("notes", &PhysicalTherapy::notes),
        field("references", &PhysicalTherapy::references),
    };
    return s;
}

PhysicalTherapy PhysicalTherapy::fromJson(const Json& json) {
    return framework::fromJson<PhysicalTherapy>(json);
}

Json PhysicalTherapy::toJson() const {
    return schema().write(*this);
}

const RecordSchema<PhysicalTherapies>& PhysicalTherapies::schema() {
    static const RecordSchema<PhysicalTherapies> s{
        field("therapies", &PhysicalTherapies::therapies),
    };
    return s;
}

PhysicalTherapies PhysicalTherapies::fromJson(const Json& json) {
    return framework::fromJson<PhysicalTherapies>(json);
}

Json PhysicalTherapies::toJson() const {
    return schema().write(*this);
}

double PhysicalTherapies::calculateWidth(double width) const {
    return cardWidth(therapies.size(), width, width - 110, 110, 400);
}

}  // namespace qd::models
