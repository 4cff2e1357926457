#pragma once

#include "framework/core/record.h"

#include <QtGlobal>

namespace qd::models {

// One raw activity-intensity sample.
struct DwdDeviceActivityIntensityData {
    qint64 deviceId = 0;
    qint64 recordTime = 0;
    qint64 dataId = 0;
    qint64 activityIntensityData = 0;
    bool update = false;

    static const framework::RecordSchema<DwdDeviceActivityIntensityData>& schema();
    friend bool operator==(const DwdDeviceActivityIntensityData&,
                           const DwdDeviceActivityIntensityData&) = default;
};

}  // namespace qd::models
