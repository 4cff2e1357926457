#include "models/agent/mdt/mdt_expert_speak.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<MdtExpertSpeak>& MdtExpertSpeak::schema() {
    static const RecordSchema<MdtExpertSpeak> s{
        field("expertName", &MdtExpertSpeak::expertName, Required),
        field("corePoints", &MdtExpertSpeak::corePoints),
        field("suggestions", &MdtExpertSpeak::suggestions),
        field("tags", &MdtExpertSpeak::tags),
    };
    return s;
}

MdtExpertSpeak MdtExpertSpeak::fromJson(const Json& json) {
    return framework::fromJson<MdtExpertSpeak>(json);
}

Json MdtExpertSpeak::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
