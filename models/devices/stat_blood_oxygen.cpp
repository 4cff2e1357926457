#include "models/devices/stat_blood_oxygen.h"

#include "models/devices/device_colors.h"
#include "models/devices/stat_fields.h"

namespace qd::models {

using framework::field;
using framework::Required;

StatBloodOxygen::StatBloodOxygen() {
    type = 0;
}

const framework::RecordSchema<StatBloodOxygen>& StatBloodOxygen::schema() {
    using R = StatBloodOxygen;
    static const framework::RecordSchema<R> s{
        QD_STAT_BASE_FIELDS(R),
        field<R>("minBloodOxygen", &R::minBloodOxygen, Required),
        field<R>("maxBloodOxygen", &R::maxBloodOxygen, Required),
        field<R>("detail", &R::detail),
    };
    return s;
}

framework::Json StatBloodOxygen::toJson() const {
    return schema().write(*this);
}

QString StatBloodOxygen::label() const {
    return QStringLiteral("%1~%2%").arg(minBloodOxygen).arg(maxBloodOxygen);
}

QColor StatBloodOxygen::color() const {
    if (minBloodOxygen < 90) {
        return DeviceColors::red();
    }
    return maxBloodOxygen >= 95 ? DeviceColors::green() : DeviceColors::orange();
}

}  // namespace qd::models
