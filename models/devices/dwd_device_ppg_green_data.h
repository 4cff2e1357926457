#pragma once

#include "framework/core/record.h"

#include <QString>
#include <QtGlobal>

namespace qd::models {

// One raw green PPG sample (24 bits).
struct DwdDevicePpgGreenData {
    qint64 deviceId = 0;
    qint64 recordTime = 0;
    qint64 dataId = 0;
    qint64 ppgId = 0;
    qint64 allDataId = 0;
    qint64 ppgData = 0;
    bool update = false;

    static const framework::RecordSchema<DwdDevicePpgGreenData>& schema();
    // The log text.
    QString toString() const;
    friend bool operator==(const DwdDevicePpgGreenData&, const DwdDevicePpgGreenData&) = default;
};

}  // namespace qd::models
