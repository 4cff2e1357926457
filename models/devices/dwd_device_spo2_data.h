#pragma once

#include "framework/core/record.h"

#include <QString>
#include <QtGlobal>

namespace qd::models {

// A blood-oxygen measurement.
struct DwdDeviceSpo2Data {
    qint64 deviceId = 0;
    qint64 recordTime = 0;
    qint64 bloodOxygen = 0;  // saturation, percent
    bool update = false;

    static const framework::RecordSchema<DwdDeviceSpo2Data>& schema();
    // The log text.
    QString toString() const;
    friend bool operator==(const DwdDeviceSpo2Data&, const DwdDeviceSpo2Data&) = default;
};

}  // namespace qd::models
