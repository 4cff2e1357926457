#pragma once

#include "tessary/core/provider/models/model.h"
#include "tessary/core/provider/models/ordered_map.h"
#include "tessary/core/provider/models/provider.h"

namespace qd::tessary {

// Providers by provider id, in catalogue order.
using ProviderMap = OrderedMap<Provider>;
// Models of all providers by their unique key ("<providerId>/<modelId>"), in the order added.
using ModelsByKey = OrderedMap<Model>;

}  // namespace qd::tessary
