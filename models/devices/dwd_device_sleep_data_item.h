#pragma once

#include "framework/core/record.h"

#include <QtGlobal>

namespace qd::models {

// One minute of a sleep block.
struct DwdDeviceSleepDataItem {
    qint64 recordTime = 0;    // ms
    qint64 sleepQuality = 0;  // sleep code

    static const framework::RecordSchema<DwdDeviceSleepDataItem>& schema();
    friend bool operator==(const DwdDeviceSleepDataItem&, const DwdDeviceSleepDataItem&) = default;
};

}  // namespace qd::models
