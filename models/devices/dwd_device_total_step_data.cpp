#include "models/devices/dwd_device_total_step_data.h"

#include "models/devices/record_text.h"

namespace qd::models {

using framework::field;
using framework::Required;

const framework::RecordSchema<DwdDeviceTotalStepData>& DwdDeviceTotalStepData::schema() {
    using R = DwdDeviceTotalStepData;
    static const framework::RecordSchema<R> s{
        field("deviceId", &R::deviceId, Required),         field("recordTime", &R::recordTime, Required),
        field("totalStep", &R::totalStep, Required),       field("calories", &R::calories, Required),
        field("distance", &R::distance, Required),         field("goal", &R::goal, Required),
        field("exerciseTime", &R::exerciseTime, Required), field("update", &R::update),
    };
    return s;
}

QString DwdDeviceTotalStepData::toString() const {
    return RecordText("DwdDeviceTotalStepData")
        .add("deviceId", deviceId)
        .add("recordTime", recordTime)
        .add("totalStep", totalStep)
        .add("calories", calories)
        .add("distance", distance)
        .add("goal", goal)
        .add("exerciseTime", exerciseTime)
        .text();
}

}  // namespace qd::models
