#include "models/engine/studio_node_info.h"

namespace qd::models {

using namespace framework;

const RecordSchema<StudioNodeInfo>& StudioNodeInfo::schema() {
    static const RecordSchema<StudioNodeInfo> s{
        field("id", &StudioNodeInfo::id, Required),
        field("text", &StudioNodeInfo::text, Required),
        custom<StudioNodeInfo>(
            "info",
            [](const Json& value, StudioNodeInfo& node, const JsonPath& path) {
                if (!value.is_object()) {
                    path.failType("an object", value);
                }
                JsonCodec<NodeDataPtr>::read(value, node.info, path);
            },
            [](const StudioNodeInfo& node) { return framework::toJson(node.info); }, Required),
    };
    return s;
}

StudioNodeInfo StudioNodeInfo::fromJson(const Json& json) {
    if (json.is_object()) {
        const auto text = json.find("text");
        const auto label = json.find("label");
        if ((text == json.end() || text->is_null()) && label != json.end()) {
            Json withText = json;
            withText["text"] = *label;
            return framework::fromJson<StudioNodeInfo>(withText);
        }
    }
    return framework::fromJson<StudioNodeInfo>(json);
}

}  // namespace qd::models
