#include "models/agent/data/llm_request.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<LlmRequest>& LlmRequest::schema() {
    static const RecordSchema<LlmRequest> s{
        field("prompt", &LlmRequest::prompt, Required),
    };
    return s;
}

LlmRequest LlmRequest::fromJson(const Json& json) {
    return framework::fromJson<LlmRequest>(json);
}

Json LlmRequest::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
