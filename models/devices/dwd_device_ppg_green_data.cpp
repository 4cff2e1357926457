#include "models/devices/dwd_device_ppg_green_data.h"

#include "models/devices/record_text.h"

namespace qd::models {

using framework::field;
using framework::Required;

const framework::RecordSchema<DwdDevicePpgGreenData>& DwdDevicePpgGreenData::schema() {
    using R = DwdDevicePpgGreenData;
    static const framework::RecordSchema<R> s{
        field("deviceId", &R::deviceId, Required),
        field("recordTime", &R::recordTime, Required),
        field("dataId", &R::dataId, Required),
        field("ppgId", &R::ppgId, Required),
        field("allDataId", &R::allDataId, Required),
        field("ppgData", &R::ppgData, Required),
        field("update", &R::update),
    };
    return s;
}

QString DwdDevicePpgGreenData::toString() const {
    return RecordText("DwdDevicePpgGreenData")
        .add("deviceId", deviceId)
        .add("recordTime", recordTime)
        .add("dataId", dataId)
        .add("ppgId", ppgId)
        .add("allDataId", allDataId)
        .add("ppgData", ppgData)
        .add("update", update)
        .text();
}

}  // namespace qd::models
