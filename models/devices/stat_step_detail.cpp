#include "models/devices/stat_step_detail.h"

#include "models/devices/device_colors.h"
#include "models/devices/stat_fields.h"

namespace qd::models {

using framework::field;
using framework::Required;

StatStepDetail::StatStepDetail() {
    type = 0;
}

const framework::RecordSchema<StatStepDetail>& StatStepDetail::schema() {
    using R = StatStepDetail;
    static const framework::RecordSchema<R> s{
        QD_STAT_BASE_FIELDS(R),
        field<R>("totalStep", &R::totalStep, Required),
        field<R>("detail", &R::detail),
    };
    return s;
}

framework::Json StatStepDetail::toJson() const {
    return schema().write(*this);
}

QString StatStepDetail::label() const {
    return QStringLiteral("%1步").arg(totalStep);
}

QColor StatStepDetail::color() const {
    if (totalStep >= 2500) {
        return DeviceColors::green();
    }
    return totalStep >= 1000 ? DeviceColors::orange() : DeviceColors::red();
}

}  // namespace qd::models
