#pragma once

#include "framework/core/record.h"

#include <QString>
#include <QtGlobal>

namespace qd::models {

// A daily step total.
struct DwdDeviceTotalStepData {
    qint64 deviceId = 0;
    qint64 recordTime = 0;  // the day
    qint64 totalStep = 0;
    double calories = 0;
    double distance = 0;
    qint64 goal = 0;  // step goal
    qint64 exerciseTime = 0;
    bool update = false;

    static const framework::RecordSchema<DwdDeviceTotalStepData>& schema();
    // The log text.
    QString toString() const;
    friend bool operator==(const DwdDeviceTotalStepData&, const DwdDeviceTotalStepData&) = default;
};

}  // namespace qd::models
