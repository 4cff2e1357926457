#include "models/item/merchant_config_data.h"

namespace qd::models {

using framework::field;
using framework::Required;

const framework::RecordSchema<MerchantConfigData>& MerchantConfigData::schema() {
    using R = MerchantConfigData;
    static const framework::RecordSchema<R> s{
        field("packages", &R::packages),
        field("maps", &R::maps),
        field("providers", &R::providers),
        field("inpatientDept", &R::inpatientDept, Required),
        field("outpatientDept", &R::outpatientDept, Required),
    };
    return s;
}

QList<framework::OptionItem> MerchantConfigData::providerOptions() const {
    return providers ? providers->options : QList<framework::OptionItem>{};
}

QString MerchantConfigData::providerConfig() const {
    return providers ? providers->config : QString();
}

}  // namespace qd::models
