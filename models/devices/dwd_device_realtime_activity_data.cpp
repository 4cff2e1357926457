#include "models/devices/dwd_device_realtime_activity_data.h"

#include "models/devices/record_text.h"

namespace qd::models {

using framework::field;
using framework::Required;

const framework::RecordSchema<DwdDeviceRealtimeActivityData>& DwdDeviceRealtimeActivityData::schema() {
    using R = DwdDeviceRealtimeActivityData;
    static const framework::RecordSchema<R> s{
        field("deviceId", &R::deviceId, Required),
        field("recordTime", &R::recordTime, Required),
        field("heartRate", &R::heartRate, Required),
        field("step", &R::step, Required),
        field("calories", &R::calories, Required),
        field("distance", &R::distance, Required),
        field("exerciseMinutes", &R::exerciseMinutes, Required),
        field("exerciseTime", &R::exerciseTime, Required),
        field("temperatureData", &R::temperatureData, Required),
        field("bloodOxygen", &R::bloodOxygen, Required),
        field("update", &R::update),
    };
    return s;
}

QString DwdDeviceRealtimeActivityData::toString() const {
    return RecordText("DwdDeviceRealtimeActivityData")
        .add("deviceId", deviceId)
        .add("recordTime", recordTime)
        .add("heartRate", heartRate)
        .add("step", step)
        .add("calories", calories)
        .add("distance", distance)
        .add("exerciseMinutes", exerciseMinutes)
        .add("exerciseTime", exerciseTime)
        .add("temperatureData", temperatureData)
        .add("bloodOxygen", bloodOxygen)
        .text();
}

}  // namespace qd::models
