#include "tessary/core/provider/provider_factory.h"

#include "tessary/core/provider/providers/base_provider.h"

namespace qd::tessary {

std::shared_ptr<BaseProvider> createProvider(const QString&) {
    return nullptr;
}

}  // namespace qd::tessary
