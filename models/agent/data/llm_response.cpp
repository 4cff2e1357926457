#include "models/agent/data/llm_response.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<LlmResponse>& LlmResponse::schema() {
    static const RecordSchema<LlmResponse> s{
        field("response", &LlmResponse::response),
        field("runningTime", &LlmResponse::runningTime),
        custom<LlmResponse>(
            "prompt", [](const Json&, LlmResponse&) {},
            [](const LlmResponse& r) { return JsonCodec<std::optional<QString>>::write(r.prompt); }),
    };
    return s;
}

LlmResponse LlmResponse::fromJson(const Json& json) {
    return framework::fromJson<LlmResponse>(json);
}

Json LlmResponse::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
