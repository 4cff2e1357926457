#include "models/agent/page/page_component.h"

#include "models/agent/page/page_component_convert.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<PageComponent>& PageComponent::schema() {
    static const RecordSchema<PageComponent> s{
        field("text", &PageComponent::text),
        field("sort", &PageComponent::sort),
        field("children", &PageComponent::children),
    };
    return s;
}

PageComponent PageComponent::fromJson(const Json& json) {
    return framework::fromJson<PageComponent>(json);
}

Json PageComponent::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
