#include "models/devices/dwd_device_hrv_data.h"

#include "models/devices/record_text.h"

namespace qd::models {

using framework::field;
using framework::Required;

const framework::RecordSchema<DwdDeviceHrvData>& DwdDeviceHrvData::schema() {
    using R = DwdDeviceHrvData;
    static const framework::RecordSchema<R> s{
        field("deviceId", &R::deviceId, Required),
        field("recordTime", &R::recordTime, Required),
        field("hrv", &R::hrv, Required),
        field("vascularAging", &R::vascularAging, Required),
        field("stress", &R::stress, Required),
        field("highBloodPressure", &R::highBloodPressure, Required),
        field("lowBloodPressure", &R::lowBloodPressure, Required),
        field("heartRate", &R::heartRate, Required),
        field("update", &R::update),
    };
    return s;
}

QString DwdDeviceHrvData::toString() const {
    return RecordText("DwdDeviceHrvData")
        .add("deviceId", deviceId)
        .add("recordTime", recordTime)
        .add("hrv", hrv)
        .add("vascularAging", vascularAging)
        .add("stress", stress)
        .add("highBloodPressure", highBloodPressure)
        .add("lowBloodPressure", lowBloodPressure)
        .add("heartRate", heartRate)
        .text();
}

}  // namespace qd::models
