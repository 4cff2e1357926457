#include "models/agent/page/markdown_component.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<MarkdownComponent>& MarkdownComponent::schema() {
    static const RecordSchema<MarkdownComponent> s{
        field("content", &MarkdownComponent::content),
    };
    return s;
}

MarkdownComponent MarkdownComponent::fromJson(const Json& json) {
    return framework::fromJson<MarkdownComponent>(json);
}

Json MarkdownComponent::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
