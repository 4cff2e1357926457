#include "framework/models/chat/prompt_item_data.h"

namespace qd::framework {

const RecordSchema<PromptItemData>& PromptItemData::schema() {
    static const RecordSchema<PromptItemData> s{
        field("role", &PromptItemData::role, Required),
        field("content", &PromptItemData::content, Required),
        field("reason", &PromptItemData::reason),
        field("mark", &PromptItemData::mark),
    };
    return s;
}

}  // namespace qd::framework
