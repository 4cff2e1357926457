#include "models/agent/page/mermaid_component.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<MermaidComponent>& MermaidComponent::schema() {
    static const RecordSchema<MermaidComponent> s{
        field("code", &MermaidComponent::code),
        field("title", &MermaidComponent::title),
    };
    return s;
}

MermaidComponent MermaidComponent::fromJson(const Json& json) {
    return framework::fromJson<MermaidComponent>(json);
}

Json MermaidComponent::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
