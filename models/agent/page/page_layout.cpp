#include "models/agent/page/page_layout.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<PageLayout>& PageLayout::schema() {
    static const RecordSchema<PageLayout> s{
        field("title", &PageLayout::title),
        field("subtitle", &PageLayout::subtitle),
        field("summary", &PageLayout::summary),
        field("sections", &PageLayout::sections),
    };
    return s;
}

PageLayout PageLayout::fromJson(const Json& json) {
    return framework::fromJson<PageLayout>(json);
}

Json PageLayout::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
