#include "models/devices/dwd_device_dynamic_heart_data.h"

#include "models/devices/record_text.h"

namespace qd::models {

using framework::field;
using framework::Required;

const framework::RecordSchema<DwdDeviceDynamicHeartData>& DwdDeviceDynamicHeartData::schema() {
    using R = DwdDeviceDynamicHeartData;
    static const framework::RecordSchema<R> s{
        field("deviceId", &R::deviceId, Required),
        field("recordTime", &R::recordTime, Required),
        field("arrayDynamicHR", &R::arrayDynamicHR, Required),
        field("update", &R::update),
    };
    return s;
}

QString DwdDeviceDynamicHeartData::toString() const {
    return RecordText("DwdDeviceDynamicHeartData")
        .add("deviceId", deviceId)
        .add("recordTime", recordTime)
        .add("arrayDynamicHR", arrayDynamicHR)
        .text();
}

}  // namespace qd::models
