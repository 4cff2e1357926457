#pragma once

#include "framework/core/record.h"

#include <QString>
#include <QtGlobal>

namespace qd::models {

// A single heart-rate measurement.
struct DwdDeviceStaticHeartData {
    qint64 deviceId = 0;
    qint64 recordTime = 0;
    qint64 onceHeartValue = 0;  // beats per minute
    bool update = false;

    static const framework::RecordSchema<DwdDeviceStaticHeartData>& schema();
    // The log text.
    QString toString() const;
    friend bool operator==(const DwdDeviceStaticHeartData&, const DwdDeviceStaticHeartData&) = default;
};

}  // namespace qd::models
