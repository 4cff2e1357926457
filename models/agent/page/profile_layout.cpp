#include "models/agent/page/profile_layout.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<ProfileLayout>& ProfileLayout::schema() {
    static const RecordSchema<ProfileLayout> s{
        field("title", &ProfileLayout::title),
        field("subtitle", &ProfileLayout::subtitle),
        field("summary", &ProfileLayout::summary),
        field("sections", &ProfileLayout::sections),
    };
    return s;
}

ProfileLayout ProfileLayout::fromJson(const Json& json) {
    return framework::fromJson<ProfileLayout>(json);
}

Json ProfileLayout::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
