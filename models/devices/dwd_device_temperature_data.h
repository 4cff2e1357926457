#pragma once

#include "framework/core/record.h"

#include <QString>
#include <QtGlobal>

namespace qd::models {

// A temperature sample; a device with one sensor gives 0 for the second and third.
struct DwdDeviceTemperatureData {
    qint64 deviceId = 0;
    qint64 recordTime = 0;
    double temperature = 0;         // skin, °C
    double bodyTemperature = 0;     // second sensor, °C
    double ambientTemperature = 0;  // third sensor, °C
    bool update = false;

    static const framework::RecordSchema<DwdDeviceTemperatureData>& schema();
    // The log text.
    QString toString() const;
    friend bool operator==(const DwdDeviceTemperatureData&, const DwdDeviceTemperatureData&) = default;
};

}  // namespace qd::models
