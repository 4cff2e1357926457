#include "models/devices/dwd_device_temperature_data.h"

#include "models/devices/record_text.h"

namespace qd::models {

using framework::field;
using framework::Required;

const framework::RecordSchema<DwdDeviceTemperatureData>& DwdDeviceTemperatureData::schema() {
    using R = DwdDeviceTemperatureData;
    static const framework::RecordSchema<R> s{
        field("deviceId", &R::deviceId, Required),           field("recordTime", &R::recordTime, Required),
        field("temperature", &R::temperature, Required),     field("bodyTemperature", &R::bodyTemperature),
        field("ambientTemperature", &R::ambientTemperature), field("update", &R::update),
    };
    return s;
}

QString DwdDeviceTemperatureData::toString() const {
    return RecordText("DwdDeviceTemperatureData")
        .add("deviceId", deviceId)
        .add("recordTime", recordTime)
        .add("temperature", temperature)
        .add("bodyTemperature", bodyTemperature)
        .add("ambientTemperature", ambientTemperature)
        .add("update", update)
        .text();
}

}  // namespace qd::models
