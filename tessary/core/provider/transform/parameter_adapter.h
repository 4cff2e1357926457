#pragma once

#include "tessary/core/provider/models/model.h"
#include "tessary/core/provider/option_map.h"

namespace qd::tessary {

// Fills the sampling parameters a caller left out with the defaults of the model's family:
// "temperature", "top_p" and "max_tokens" (the model's output limit). A key the caller gave, null
// included, is kept; a family without a default gets the key with a null value.
class ParameterAdapter {
public:
    ParameterAdapter() = delete;

    static OptionMap adapt(const OptionMap& options, const Model& model);
};

}  // namespace qd::tessary
