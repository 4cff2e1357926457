#include "models/agent/common/summarize_content.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<SummarizeContent>& SummarizeContent::schema() {
    static const RecordSchema<SummarizeContent> s{
        field("content", &SummarizeContent::content),
    };
    return s;
}

SummarizeContent SummarizeContent::fromJson(const Json& json) {
    return framework::fromJson<SummarizeContent>(json);
}

Json SummarizeContent::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
