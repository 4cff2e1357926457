#include "models/agent/page/text_component.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<TextComponent>& TextComponent::schema() {
    static const RecordSchema<TextComponent> s{
        field("text", &TextComponent::text),
        field("textStyle", &TextComponent::textStyle),
    };
    return s;
}

TextComponent TextComponent::fromJson(const Json& json) {
    return framework::fromJson<TextComponent>(json);
}

Json TextComponent::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
