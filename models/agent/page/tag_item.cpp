#include "models/agent/page/tag_item.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<TagItem>& TagItem::schema() {
    static const RecordSchema<TagItem> s{
        field("label", &TagItem::label, Required),
        field("color", &TagItem::color),
    };
    return s;
}

TagItem TagItem::fromJson(const Json& json) {
    return framework::fromJson<TagItem>(json);
}

Json TagItem::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
