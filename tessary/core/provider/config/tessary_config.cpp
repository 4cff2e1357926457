// GCC 12 reports bogus -Warray-bounds / -Wstringop-overread inside std::string's copy once the
// provider configuration's writer is instantiated here (known false positives of that release with
// std::string); the code only copies key names.
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wstringop-overread"

#include "tessary/core/provider/config/tessary_config.h"

namespace qd::tessary {

using framework::field;

const framework::RecordSchema<TessaryConfig>& TessaryConfig::schema() {
    static const framework::RecordSchema<TessaryConfig> s{
        field("model", &TessaryConfig::model),
        field("small_model", &TessaryConfig::small_model),
        field("provider", &TessaryConfig::provider),
        field("disabled_providers", &TessaryConfig::disabled_providers),
        field("enabled_providers", &TessaryConfig::enabled_providers),
    };
    return s;
}

TessaryConfig TessaryConfig::fromJson(const framework::Json& json) {
    return framework::fromJson<TessaryConfig>(json);
}

framework::Json TessaryConfig::toJson() const {
    return framework::toJson(*this);
}

}  // namespace qd::tessary
