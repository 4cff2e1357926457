#pragma once

#include "framework/core/record.h"
#include "framework/models/user_data/user_data.h"
#include "models/devices/dwd_device_blood_pressure_data.h"
#include "models/devices/dwd_device_detail_step_data.h"
#include "models/devices/dwd_device_hrv_data.h"
#include "models/devices/dwd_device_sleep_data.h"
#include "models/devices/dwd_device_spo2_data.h"
#include "models/devices/dwd_device_static_heart_data.h"
#include "models/devices/dwd_device_temperature_data.h"
#include "models/devices/dwd_device_total_step_data.h"
#include "models/devices/minute_key_formatter.h"
#include "models/user/user_merge_table_row.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace qd::models {

// The rows of a merged table by minute key, in the order they were added.
class MergeTableRows {
public:
    // The row of `time`'s minute, added (user 0, the key, `time`) when the minute has none yet.
    UserMergeTableRow& rowFor(qint64 time);
    // Adds a row at `time` when its minute has none.
    void ensureRow(qint64 time) { rowFor(time); }
    void reserve(qsizetype rows);
    qsizetype size() const { return qsizetype(rows_.size()); }
    // All rows by `recordTime`, rows of one time in the order they were added.
    QList<UserMergeTableRow> takeSorted();

private:
    MinuteKeyFormatter keys_;
    std::vector<UserMergeTableRow> rows_;
    QHash<qint64, std::size_t> byMinute_;
};

// A subject's unpaged wearable lists over a range, and the per-minute table built from them.
struct DeviceMergeDetailData {
    std::optional<QList<DwdDeviceHrvData>> hrvList;
    std::optional<QList<DwdDeviceStaticHeartData>> heartRateList;
    std::optional<QList<DwdDeviceSpo2Data>> spo2List;
    std::optional<QList<DwdDeviceSleepData>> sleepList;
    std::optional<QList<DwdDeviceDetailStepData>> stepDetailList;
    std::optional<QList<DwdDeviceTotalStepData>> totalStepList;
    std::optional<QList<DwdDeviceBloodPressureData>> bpList;
    std::optional<QList<DwdDeviceTemperatureData>> temperatureList;
    // The earliest and latest time `generateTableData` saw; not part of the JSON.
    qint64 minTime = -1;
    qint64 maxTime = -1;

    // Filler rows every 5 minutes reach this far beyond the data (8 h 20 min).
    static constexpr qint64 kGridMarginMs = 30'000'000;
    static constexpr qint64 kGridStepMs = 300'000;

    static const framework::RecordSchema<DeviceMergeDetailData>& schema();

    // No measurements; the daily step totals do not count.
    bool isEmpty() const;

    // Widens `minTime` / `maxTime` to `time`, makes sure `rows` has a row for its minute and
    // returns the minute key.
    QString switchSetTimeAndMap(qint64 time, MergeTableRows& rows);

    // One row per minute that holds a measurement (a later record of one series replaces an
    // earlier one of its minute; every minute of a sleep block gets its stage), one per
    // `extraRecords` creation time, and empty filler rows every 5 minutes from 8 h 20 min before
    // to 8 h 20 min after the data, sorted by time. Only data within the query widened by that
    // margin stretches the filler grid: a stray record (time 0, a clock years off) keeps its own
    // row but adds no filler. Throws SleepCodeFormatError for a malformed sleep block.
    QList<UserMergeTableRow> generateTableData(qint64 startTime, qint64 endTime,
                                               const QList<framework::UserDataPtr>& extraRecords = {});
};

}  // namespace qd::models
