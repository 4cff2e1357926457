#include "models/devices/dwd_device_sleep_data_item.h"

namespace qd::models {

using framework::field;
using framework::Required;

const framework::RecordSchema<DwdDeviceSleepDataItem>& DwdDeviceSleepDataItem::schema() {
    using R = DwdDeviceSleepDataItem;
    static const framework::RecordSchema<R> s{
        field("recordTime", &R::recordTime, Required),
        field("sleepQuality", &R::sleepQuality, Required),
    };
    return s;
}

}  // namespace qd::models
