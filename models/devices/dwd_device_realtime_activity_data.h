#pragma once

#include "framework/core/record.h"

#include <QString>
#include <QtGlobal>

namespace qd::models {

// A real-time activity snapshot.
struct DwdDeviceRealtimeActivityData {
    qint64 deviceId = 0;
    qint64 recordTime = 0;
    qint64 heartRate = 0;
    qint64 step = 0;
    double calories = 0;
    double distance = 0;
    qint64 exerciseMinutes = 0;
    qint64 exerciseTime = 0;
    double temperatureData = 0;
    qint64 bloodOxygen = 0;
    bool update = false;

    static const framework::RecordSchema<DwdDeviceRealtimeActivityData>& schema();
    // The log text.
    QString toString() const;
    friend bool operator==(const DwdDeviceRealtimeActivityData&,
                           const DwdDeviceRealtimeActivityData&) = default;
};

}  // namespace qd::models
