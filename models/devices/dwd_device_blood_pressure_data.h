#pragma once

#include "framework/core/record.h"

#include <QString>
#include <QtGlobal>

namespace qd::models {

// A blood-pressure measurement, only ever built from backend JSON. The local tables and uploads
// name the pressures "systolicBP" / "diastolicBP", the backend "systolicBp" / "diastolicBp";
// the reader takes either, the writer always the local form.
struct DwdDeviceBloodPressureData {
    qint64 deviceId = 0;
    qint64 recordTime = 0;
    qint64 systolicBP = 0;  // the high value
    qint64 diastolicBP = 0;
    qint64 bpm = 0;   // pulse
    qint64 flag = 0;  // measurement anomaly mark
    bool update = false;

    // The local key form; the writer.
    static const framework::RecordSchema<DwdDeviceBloodPressureData>& localSchema();
    static const framework::RecordSchema<DwdDeviceBloodPressureData>& serverSchema();
    // The backend form when the object holds both "systolicBp" and "diastolicBp", else the local
    // form. Throws JsonError.
    static DwdDeviceBloodPressureData fromJson(const framework::Json& json);
    static DwdDeviceBloodPressureData fromServerJson(const framework::Json& json);

    QString toString() const;
    friend bool operator==(const DwdDeviceBloodPressureData&, const DwdDeviceBloodPressureData&) = default;
};

}  // namespace qd::models

namespace qd::framework {

template <>
struct JsonCodec<models::DwdDeviceBloodPressureData> {
    static void read(const Json& json, models::DwdDeviceBloodPressureData& out, const JsonPath& path);
    static Json write(const models::DwdDeviceBloodPressureData& value);
};

}  // namespace qd::framework
