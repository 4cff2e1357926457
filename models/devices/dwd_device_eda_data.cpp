#include "models/devices/dwd_device_eda_data.h"

namespace qd::models {

using framework::field;
using framework::Required;

const framework::RecordSchema<DwdDeviceEdaData>& DwdDeviceEdaData::schema() {
    using R = DwdDeviceEdaData;
    static const framework::RecordSchema<R> s{
        field("deviceId", &R::deviceId, Required),
        field("recordTime", &R::recordTime, Required),
        field("dataId", &R::dataId, Required),
        field("edaId", &R::edaId, Required),
        field("allDataId", &R::allDataId, Required),
        field("edaReal0", &R::edaReal0, Required),
        field("edaImg0", &R::edaImg0, Required),
        field("edaReal1", &R::edaReal1, Required),
        field("edaImg1", &R::edaImg1, Required),
        field("resistance", &R::resistance, Required),
        field("update", &R::update),
    };
    return s;
}

}  // namespace qd::models
