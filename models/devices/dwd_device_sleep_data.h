#pragma once

#include "framework/core/errors.h"
#include "framework/core/record.h"
#include "models/devices/dwd_device_sleep_data_item.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <utility>

namespace qd::models {

// A sleep block's code list is not a list of decimal integers joined by ",".
class SleepCodeFormatError : public framework::Error {
public:
    using framework::Error::Error;
};

// One sleep block. Codes: 1 deep sleep, 2 light sleep, 3 rapid eye movement, any other awake;
// codes of 5 and more mark minutes without a stage.
struct DwdDeviceSleepData {
    qint64 deviceId = 0;
    qint64 recordTime = 0;       // start of the block, ms
    QString arraySleepQuality;   // one code per unit joined by ","; may be empty
    qint64 sleepUnitLength = 0;  // 1 or 5, as the decoder sets it
    std::optional<qint64> goBedTime;
    std::optional<qint64> fallAsleepTime;
    std::optional<qint64> wakeUpTime;
    std::optional<qint64> deepSleepPartCnt;  // shown as the deep-sleep score
    std::optional<qint64> sleepEfficiency;
    std::optional<qint64> sleepLatency;  // ms
    std::optional<qint64> sleepScore;
    std::optional<qint64> sleepScoreOrign;
    std::optional<qint64> snoreFreq;  // per hour, 0 to 1000
    std::optional<double> validData;
    bool update = false;

    DwdDeviceSleepData() = default;
    DwdDeviceSleepData(qint64 deviceId, qint64 recordTime, QString arraySleepQuality, qint64 sleepUnitLength)
        : deviceId(deviceId),
          recordTime(recordTime),
          arraySleepQuality(std::move(arraySleepQuality)),
          sleepUnitLength(sleepUnitLength) {}

    static const framework::RecordSchema<DwdDeviceSleepData>& schema();

    // The codes of `arraySleepQuality`; none for the empty text. Throws SleepCodeFormatError
    // for a piece that is not a decimal integer (an empty piece included).
    QList<qint64> perMinutesQuality() const;
    // One item per code below 5, each at the block start plus one minute per code before it:
    // a skipped code still takes its minute, so later stages keep their time.
    QList<DwdDeviceSleepDataItem> perMinutesQualityWithTime() const;
    // "深睡", "浅睡", "快速眼动" or "清醒".
    static QString stageName(qint64 code);

    QString toString() const;
    friend bool operator==(const DwdDeviceSleepData&, const DwdDeviceSleepData&) = default;
};

}  // namespace qd::models
