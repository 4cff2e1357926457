#include "models/agent/page/page_section.h"

#include "models/agent/page/page_component_convert.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<PageSection>& PageSection::schema() {
    static const RecordSchema<PageSection> s{
        field("components", &PageSection::components),
    };
    return s;
}

PageSection PageSection::fromJson(const Json& json) {
    return framework::fromJson<PageSection>(json);
}

Json PageSection::toJson() const {
    return schema().write(*this);
}

bool PageSection::onlyTitle() const {
    return components.size() == 1 && components.front()->schemaName().toUpper() == QLatin1String("TITLE");
}

}  // namespace qd::models
