// Records read from JSON text: the depth-capped parse, then the record readers of a few records
// with free JSON members and number rules (and the polymorphic user-data reader), then writing
// and copying what was read.

#include "framework/core/errors.h"
#include "framework/core/json_parse.h"
#include "framework/core/record.h"
#include "framework/models/account/user_info.h"
#include "framework/models/chat/compare_chat_data.h"
#include "framework/models/chat/prompt_item_data.h"
#include "framework/models/navigation/option_item.h"
#include "framework/models/user_data/user_data_factory.h"
#include "fuzz/fuzz_support.h"

#include <string_view>

using namespace qd::framework;

namespace {

template <class R>
void readAndWrite(const Json& json) {
    try {
        const R record = fromJson<R>(json);
        const R copy = record;
        (void)toJson(copy).dump(-1, ' ', false, Json::error_handler_t::replace);
    } catch (const JsonError&) {
    }
    try {
        (void)listFromJson<R>(json);
    } catch (const JsonError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qd::fuzz::setUp(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Json json = parseJson(std::string_view(reinterpret_cast<const char*>(data), size));
    if (json.is_discarded()) {
        return 0;
    }
    const Json copy = json;  // copying recurses per level: the depth cap keeps it bounded
    readAndWrite<OptionItem>(copy);
    readAndWrite<CompareChatData>(copy);
    readAndWrite<PromptItemData>(copy);
    readAndWrite<UserInfo>(copy);
    try {
        const UserDataPtr record = UserDataFactory::shared().read(copy);
        (void)record;
    } catch (const JsonError&) {
    }
    return 0;
}
