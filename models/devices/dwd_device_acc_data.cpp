#include "models/devices/dwd_device_acc_data.h"

namespace qd::models {

using framework::field;
using framework::Required;

const framework::RecordSchema<DwdDeviceAccData>& DwdDeviceAccData::schema() {
    using R = DwdDeviceAccData;
    static const framework::RecordSchema<R> s{
        field("deviceId", &R::deviceId, Required),
        field("recordTime", &R::recordTime, Required),
        field("dataId", &R::dataId, Required),
        field("x", &R::x, Required),
        field("y", &R::y, Required),
        field("z", &R::z, Required),
        field("update", &R::update),
    };
    return s;
}

}  // namespace qd::models
