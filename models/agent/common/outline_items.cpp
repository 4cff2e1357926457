#include "models/agent/common/outline_items.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<OutlineItem>& OutlineItem::schema() {
    static const RecordSchema<OutlineItem> s{
        field("title", &OutlineItem::title, Required),
        field("content", &OutlineItem::content, Required),
    };
    return s;
}

OutlineItem OutlineItem::fromJson(const Json& json) {
    return framework::fromJson<OutlineItem>(json);
}

Json OutlineItem::toJson() const {
    return schema().write(*this);
}

const RecordSchema<OutlineItems>& OutlineItems::schema() {
    static const RecordSchema<OutlineItems> s{
        field("title", &OutlineItems::title, Required),
        field("roleName", &OutlineItems::roleName, Required),
        field("items", &OutlineItems::items),
    };
    return s;
}

OutlineItems OutlineItems::fromJson(const Json& json) {
    return framework::fromJson<OutlineItems>(json);
}

Json OutlineItems::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
