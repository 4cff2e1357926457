#include "models/agent/treatment/psychotherapies.h"

#include "models/agent/card_width.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<Psychotherapy>& Psychotherapy::schema() {
    static const RecordSchema<Psychotherapy> s{
        field("name", &Psychotherapy::name, Required), field("description", &Psychotherapy::description),
        field("duration", &Psychotherapy::duration),   field("frequency", &Psychotherapy::frequency),
        field("notes", &Psychotherapy::notes),         field("references", &Psychotherapy::references),
    };
    return s;
}

Psychotherapy Psychotherapy::fromJson(const Json& json) {
    return framework::fromJson<Psychotherapy>(json);
}

Json Psychotherapy::toJson() const {
    return schema().write(*this);
}

const RecordSchema<Psychotherapies>& Psychotherapies::schema() {
    static const RecordSchema<Psychotherapies> s{
        field("psychotherapies", &Psychotherapies::psychotherapies),
    };
    return s;
}

Psychotherapies Psychotherapies::fromJson(const Json& json) {
    return framework::fromJson<Psychotherapies>(json);
}

Json Psychotherapies::toJson() const {
    return schema().write(*this);
}

double Psychotherapies::calculateWidth(double width) const {
    return cardWidth(psychotherapies.size(), width, width - 110, 110, 400);
}

}  // namespace qd::models
