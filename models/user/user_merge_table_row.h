#pragma once

#include "framework/core/record.h"
#include "models/devices/dwd_device_blood_pressure_data.h"
#include "models/devices/dwd_device_detail_step_data.h"
#include "models/devices/dwd_device_hrv_data.h"
#include "models/devices/dwd_device_sleep_data.h"
#include "models/devices/dwd_device_sleep_data_item.h"
#include "models/devices/dwd_device_spo2_data.h"
#include "models/devices/dwd_device_static_heart_data.h"
#include "models/devices/dwd_device_temperature_data.h"

#include <QString>
#include <QtGlobal>

#include <optional>
#include <utility>

namespace qd::models {

// One minute of a subject's merged wearable table: the minute key and one slot per series, each
// empty until the table builder fills it. Only written.
struct UserMergeTableRow {
    qint64 userId = 0;
    QString datetime;  // "yyyy-MM-dd HH:mm", "/" for times below 1
    qint64 recordTime = 0;
    std::optional<DwdDeviceHrvData> hrvData;
    std::optional<DwdDeviceStaticHeartData> staticHeartData;
    std::optional<DwdDeviceSpo2Data> spo2data;
    std::optional<DwdDeviceSleepData> sleepData;
    std::optional<DwdDeviceSleepDataItem> sleepQualityData;
    std::optional<DwdDeviceDetailStepData> detailStepData;
    std::optional<DwdDeviceBloodPressureData> bloodPressureData;
    std::optional<DwdDeviceTemperatureData> temperatureData;

    UserMergeTableRow() = default;
    UserMergeTableRow(qint64 userId, QString datetime, qint64 recordTime)
        : userId(userId), datetime(std::move(datetime)), recordTime(recordTime) {}

    static const framework::RecordSchema<UserMergeTableRow>& schema();
};

}  // namespace qd::models
