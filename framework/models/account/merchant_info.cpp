#include "framework/models/account/merchant_info.h"

namespace qd::framework {

const RecordSchema<MerchantInfo>& MerchantInfo::schema() {
    static const RecordSchema<MerchantInfo> s{
        field("id", &MerchantInfo::id),         field("name", &MerchantInfo::name),
        field("code", &MerchantInfo::code),     field("type", &MerchantInfo::type),
        field("tenant", &MerchantInfo::tenant),
    };
    return s;
}

}  // namespace qd::framework
