#pragma once

#include "framework/core/record.h"

#include <QtGlobal>

namespace qd::models {

// One raw acceleration sample (signed 16-bit axes).
struct DwdDeviceAccData {
    qint64 deviceId = 0;
    qint64 recordTime = 0;
    qint64 dataId = 0;  // packet sequence number
    qint64 x = 0;
    qint64 y = 0;
    qint64 z = 0;
    bool update = false;

    static const framework::RecordSchema<DwdDeviceAccData>& schema();
    friend bool operator==(const DwdDeviceAccData&, const DwdDeviceAccData&) = default;
};

}  // namespace qd::models
