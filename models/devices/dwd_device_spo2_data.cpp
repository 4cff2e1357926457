#include "models/devices/dwd_device_spo2_data.h"

#include "models/devices/record_text.h"

namespace qd::models {

using framework::field;
using framework::Required;

const framework::RecordSchema<DwdDeviceSpo2Data>& DwdDeviceSpo2Data::schema() {
    using R = DwdDeviceSpo2Data;
    static const framework::RecordSchema<R> s{
        field("deviceId", &R::deviceId, Required),
        field("recordTime", &R::recordTime, Required),
        field("bloodOxygen", &R::bloodOxygen, Required),
        field("update", &R::update),
    };
    return s;
}

QString DwdDeviceSpo2Data::toString() const {
    return RecordText("DwdDeviceSpo2Data")
        .add("deviceId", deviceId)
        .add("recordTime", recordTime)
        .add("bloodOxygen", bloodOxygen)
        .text();
}

}  // namespace qd::models
