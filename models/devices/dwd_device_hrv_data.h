#pragma once

#include "framework/core/record.h"

#include <QString>
#include <QtGlobal>

namespace qd::models {

// A heart-rate variability test.
struct DwdDeviceHrvData {
    qint64 deviceId = 0;
    qint64 recordTime = 0;  // test time, ms
    qint64 hrv = 0;         // ms
    qint64 vascularAging = 0;
    qint64 stress = 0;
    qint64 highBloodPressure = 0;  // estimated systolic
    qint64 lowBloodPressure = 0;   // estimated diastolic
    qint64 heartRate = 0;          // beats per minute
    bool update = false;

    static const framework::RecordSchema<DwdDeviceHrvData>& schema();
    // The log text.
    QString toString() const;
    friend bool operator==(const DwdDeviceHrvData&, const DwdDeviceHrvData&) = default;
};

}  // namespace qd::models
