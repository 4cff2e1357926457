#pragma once

#include <QString>
#include <QtGlobal>

namespace qd::models {

// One minute row of a subject's wearable export sheet "健康数据". Built and written by the
// subject overview's export; the sleep fields after `sleepStage` are set on the first minute of a
// block only.
struct DeviceMergeExportData {
    qint64 recordTime = 0;  // minute start, ms
    QString deviceName;
    QString deviceRemark;  // written empty
    QString deviceMac;     // written empty
    qint64 heartRate = 0;
    qint64 hrv = 0;
    qint64 stress = 0;
    qint64 bloodOxygen = 0;
    qint64 totalStep = 0;
    qint64 stepMinutes = 0;  // entries of the step block's list
    double calories = 0;
    double distance = 0;
    qint64 systolicBP = 0;
    qint64 diastolicBP = 0;
    qint64 bpm = 0;
    qint64 flag = 0;
    double temperature = 0;
    double bodyTemperature = 0;
    double ambientTemperature = 0;
    QString sleepStage;  // "深睡", "浅睡", "快速眼动" or "清醒"
    QString goBedTime;   // "yyyy-MM-dd HH:mm"
    QString fallAsleepTime;
    QString wakeUpTime;
    qint64 deepSleepPartCnt = 0;
    qint64 sleepEfficiency = 0;
    qint64 sleepLatency = 0;
    qint64 sleepScore = 0;
    qint64 sleepScoreOrign = 0;
    qint64 snoreFreq = 0;
    double validData = 0;

    DeviceMergeExportData() = default;
    explicit DeviceMergeExportData(qint64 minute) : recordTime(minute) {}
};

}  // namespace qd::models
