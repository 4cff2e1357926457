#include "models/agent/mdt/mdt_expert_speaks.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<MdtExpertSpeaks>& MdtExpertSpeaks::schema() {
    static const RecordSchema<MdtExpertSpeaks> s{
        field("speaks", &MdtExpertSpeaks::speaks),
    };
    return s;
}

MdtExpertSpeaks MdtExpertSpeaks::fromJson(const Json& json) {
    return framework::fromJson<MdtExpertSpeaks>(json);
}

Json MdtExpertSpeaks::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
