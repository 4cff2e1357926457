#pragma once

#include "framework/core/record.h"

#include <QString>
#include <QtGlobal>

namespace qd::models {

// A step block.
struct DwdDeviceDetailStepData {
    qint64 deviceId = 0;
    qint64 recordTime = 0;
    qint64 totalStep = 0;  // steps of the block
    double calories = 0;   // kcal
    double distance = 0;   // km
    QString arraySteps;    // step counts of the block's intervals joined by ","
    bool update = false;

    static const framework::RecordSchema<DwdDeviceDetailStepData>& schema();
    // The log text.
    QString toString() const;
    friend bool operator==(const DwdDeviceDetailStepData&, const DwdDeviceDetailStepData&) = default;
};

}  // namespace qd::models
