#include "models/devices/dwd_device_static_heart_data.h"

#include "models/devices/record_text.h"

namespace qd::models {

using framework::field;
using framework::Required;

const framework::RecordSchema<DwdDeviceStaticHeartData>& DwdDeviceStaticHeartData::schema() {
    using R = DwdDeviceStaticHeartData;
    static const framework::RecordSchema<R> s{
        field("deviceId", &R::deviceId, Required),
        field("recordTime", &R::recordTime, Required),
        field("onceHeartValue", &R::onceHeartValue, Required),
        field("update", &R::update),
    };
    return s;
}

QString DwdDeviceStaticHeartData::toString() const {
    return RecordText("DwdDeviceStaticHeartData")
        .add("deviceId", deviceId)
        .add("recordTime", recordTime)
        .add("onceHeartValue", onceHeartValue)
        .text();
}

}  // namespace qd::models
