#include "models/devices/stat_hrv.h"

#include "models/devices/device_colors.h"
#include "models/devices/stat_fields.h"

namespace qd::models {

using framework::field;
using framework::Required;

StatHrv::StatHrv() {
    type = 0;
}

const framework::RecordSchema<StatHrv>& StatHrv::schema() {
    using R = StatHrv;
    static const framework::RecordSchema<R> s{
        QD_STAT_BASE_FIELDS(R),
        field<R>("hrv", &R::hrv, Required),
        field<R>("minHrv", &R::minHrv, Required),
        field<R>("maxHrv", &R::maxHrv, Required),
        field<R>("detail", &R::detail),
    };
    return s;
}

framework::Json StatHrv::toJson() const {
    return schema().write(*this);
}

QString StatHrv::label() const {
    return QStringLiteral("%1~%2/%3").arg(minHrv).arg(maxHrv).arg(hrv);
}

// The day is judged by its lowest value only.
QColor StatHrv::color() const {
    if (minHrv >= 20) {
        return DeviceColors::green();
    }
    return minHrv >= 15 ? DeviceColors::orange() : DeviceColors::red();
}

}  // namespace qd::models
