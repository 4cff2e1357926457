#include "models/devices/stat_heart.h"

#include "models/devices/device_colors.h"
#include "models/devices/stat_fields.h"

namespace qd::models {

using framework::field;
using framework::Required;

StatHeart::StatHeart() {
    type = 0;
}

const framework::RecordSchema<StatHeart>& StatHeart::schema() {
    using R = StatHeart;
    static const framework::RecordSchema<R> s{
        QD_STAT_BASE_FIELDS(R),
        field<R>("minHeartRate", &R::minHeartRate, Required),
        field<R>("maxHeartRate", &R::maxHeartRate, Required),
        field<R>("detail", &R::detail),
    };
    return s;
}

framework::Json StatHeart::toJson() const {
    return schema().write(*this);
}

QString StatHeart::label() const {
    return QStringLiteral("%1~%2次").arg(minHeartRate).arg(maxHeartRate);
}

QColor StatHeart::color() const {
    if (minHeartRate < 40) {
        return DeviceColors::red();
    }
    if (maxHeartRate < 140) {
        return DeviceColors::green();
    }
    return maxHeartRate < 160 ? DeviceColors::orange() : DeviceColors::red();
}

}  // namespace qd::models
