#include "framework/models/navigation/chat_config.h"

namespace qd::framework {

const RecordSchema<ChatConfig>& ChatConfig::schema() {
    static const RecordSchema<ChatConfig> s{
        field("id", &ChatConfig::id, Required),   field("name", &ChatConfig::name, Required),
        field("subName", &ChatConfig::subName),   field("img", &ChatConfig::img, Required),
        field("type", &ChatConfig::type),         field("tenant", &ChatConfig::tenant),
        field("merchant", &ChatConfig::merchant), field("intro", &ChatConfig::intro),
    };
    return s;
}

}  // namespace qd::framework
