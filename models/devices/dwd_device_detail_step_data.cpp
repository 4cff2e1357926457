#include "models/devices/dwd_device_detail_step_data.h"

#include "models/devices/record_text.h"

namespace qd::models {

using framework::field;
using framework::Required;

const framework::RecordSchema<DwdDeviceDetailStepData>& DwdDeviceDetailStepData::schema() {
    using R = DwdDeviceDetailStepData;
    static const framework::RecordSchema<R> s{
        field("deviceId", &R::deviceId, Required),
        field("recordTime", &R::recordTime, Required),
        field("totalStep", &R::totalStep, Required),
        field("calories", &R::calories, Required),
        field("distance", &R::distance, Required),
        field("arraySteps", &R::arraySteps, Required),
        field("update", &R::update),
    };
    return s;
}

QString DwdDeviceDetailStepData::toString() const {
    return RecordText("DwdDeviceDetailStepData")
        .add("deviceId", deviceId)
        .add("recordTime", recordTime)
        .add("totalStep", totalStep)
        .add("calories", calories)
        .add("distance", distance)
        .add("arraySteps", arraySteps)
        .text();
}

}  // namespace qd::models
