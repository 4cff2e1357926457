#include "models/devices/stat_stress.h"

#include "models/devices/stat_fields.h"

namespace qd::models {

using framework::field;
using framework::Required;

StatStress::StatStress() {
    type = 0;
}

const framework::RecordSchema<StatStress>& StatStress::schema() {
    using R = StatStress;
    static const framework::RecordSchema<R> s{
        QD_STAT_BASE_FIELDS(R),
        field<R>("stress", &R::stress, Required),
        field<R>("minStress", &R::minStress, Required),
        field<R>("maxStress", &R::maxStress, Required),
        field<R>("detail", &R::detail),
    };
    return s;
}

framework::Json StatStress::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
