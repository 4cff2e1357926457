#pragma once

#include "framework/core/record.h"

#include <QString>
#include <QtGlobal>

namespace qd::models {

// A block of continuous heart rates.
struct DwdDeviceDynamicHeartData {
    qint64 deviceId = 0;
    qint64 recordTime = 0;   // time of the first value
    QString arrayDynamicHR;  // decimal numbers joined by ","
    bool update = false;

    static const framework::RecordSchema<DwdDeviceDynamicHeartData>& schema();
    // The log text.
    QString toString() const;
    friend bool operator==(const DwdDeviceDynamicHeartData&, const DwdDeviceDynamicHeartData&) = default;
};

}  // namespace qd::models
