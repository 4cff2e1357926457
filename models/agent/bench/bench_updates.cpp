#include "models/agent/bench/bench_updates.h"

#include "models/agent_schema_convert.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<BenchUpdates>& BenchUpdates::schema() {
    static const RecordSchema<BenchUpdates> s{
        custom<BenchUpdates>(
            "schemas",
            [](const Json& value, BenchUpdates& b, const JsonPath& path) {
                b.schemas = convertBenchSchemaElements(value, path);
            },
            [](const BenchUpdates& b) { return agentSchemaListToJson(b.schemas); }),
    };
    return s;
}

BenchUpdates BenchUpdates::fromJson(const Json& json) {
    return framework::fromJson<BenchUpdates>(json);
}

Json BenchUpdates::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
