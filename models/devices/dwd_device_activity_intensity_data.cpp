#include "models/devices/dwd_device_activity_intensity_data.h"

namespace qd::models {

using framework::field;
using framework::Required;

const framework::RecordSchema<DwdDeviceActivityIntensityData>& DwdDeviceActivityIntensityData::schema() {
    using R = DwdDeviceActivityIntensityData;
    static const framework::RecordSchema<R> s{
        field("deviceId", &R::deviceId, Required),
        field("recordTime", &R::recordTime, Required),
        field("dataId", &R::dataId, Required),
        field("activityIntensityData", &R::activityIntensityData, Required),
        field("update", &R::update),
    };
    return s;
}

}  // namespace qd::models
