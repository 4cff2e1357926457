#pragma once

#include "framework/core/record.h"

#include <QtGlobal>

namespace qd::models {

// One raw electrodermal sample.
struct DwdDeviceEdaData {
    qint64 deviceId = 0;
    qint64 recordTime = 0;
    qint64 dataId = 0;
    qint64 edaId = 0;
    qint64 allDataId = 0;
    qint64 edaReal0 = 0;
    qint64 edaImg0 = 0;
    qint64 edaReal1 = 0;
    qint64 edaImg1 = 0;
    qint64 resistance = 0;
    bool update = false;

    static const framework::RecordSchema<DwdDeviceEdaData>& schema();
    friend bool operator==(const DwdDeviceEdaData&, const DwdDeviceEdaData&) = default;
};

}  // namespace qd::models
