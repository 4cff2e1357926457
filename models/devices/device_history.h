#pragma once

#include "framework/core/record.h"

#include <QString>
#include <QtGlobal>

namespace qd::models {

// One period in which a device was bound to a subject.
struct DeviceHistory {
    qint64 id = 0;
    qint64 userId = 0;
    qint64 deviceId = 0;   // DeviceInfo::id
    qint64 startTime = 0;  // ms
    qint64 endTime = 0;    // ms; 0 while the binding is open
    QString deviceName;

    static const framework::RecordSchema<DeviceHistory>& schema();

    // "MM/dd~MM/dd" in local time; an unknown side (time 0) shows the infinity sign.
    QString bindTimeStr() const;
    friend bool operator==(const DeviceHistory&, const DeviceHistory&) = default;
};

}  // namespace qd::models
