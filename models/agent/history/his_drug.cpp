#include "models/agent/history/his_drug.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<HisDrugItem>& HisDrugItem::schema() {
    static const RecordSchema<HisDrugItem> s{
        field("name", &HisDrugItem::name, Required),
        field("datetime", &HisDrugItem::datetime),
        field("amount", &HisDrugItem::amount),
        field("frequency", &HisDrugItem::frequency),
    };
    return s;
}

HisDrugItem HisDrugItem::fromJson(const Json& json) {
    return framework::fromJson<HisDrugItem>(json);
}

Json HisDrugItem::toJson() const {
    return schema().write(*this);
}

const RecordSchema<HisDrug>& HisDrug::schema() {
    static const RecordSchema<HisDrug> s{
        field("items", &HisDrug::items),
    };
    return s;
}

HisDrug HisDrug::fromJson(const Json& json) {
    return framework::fromJson<HisDrug>(json);
}

Json HisDrug::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
