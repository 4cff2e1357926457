#include "models/research/user_merge_stat.h"

#include "framework/core/clock.h"
#include "framework/models/common/time_format.h"
#include "framework/utils/date_util.h"
#include "models/devices/device_merge_detail_data.h"
#include "models/research/local_days.h"
#include "models/research/research_logging.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace qd::models {

namespace {

// A mean written with no decimals, halves rounded up.
QString roundedMean(qint64 sum, qsizetype count) {
    return QString::number(qint64(std::floor(double(sum) / double(count) + 0.5)));
}

QString perNight(qint64 minutes, qsizetype nights) {
    return framework::formatMinutes(int(minutes / nights));
}

}  // namespace

UserMergeStat UserMergeStat::generateStatList(const DeviceMergeDetailData& data) {
    return generateStatList(data, framework::Clock::system());
}

UserMergeStat UserMergeStat::generateStatList(const DeviceMergeDetailData& data,
                                              const framework::Clock& clock) {
    UserMergeStat result(clock.nowMs());
    result.stat(data);
    result.statList = {
        {QStringLiteral("平均心率"), result.avgHeartRate},
        {QStringLiteral("最低心率"), result.minHeartRate},
        {QStringLiteral("最高心率"), result.maxHeartRate},
        {QStringLiteral("血氧"), QString(), true},
        {QStringLiteral("最低血氧"), result.minBloodOxygen},
        {QStringLiteral("最高血氧"), result.maxBloodOxygen},
        {QStringLiteral("运动"), QString(), true},
        {QStringLiteral("平均步数"), result.avgStep},
        {QStringLiteral("最高步数"), result.maxStep},
        {QStringLiteral("睡眠"), QString(), true},
        {QStringLiteral("均眼动"), result.avgRemSleep},
        {QStringLiteral("均浅睡"), result.avgLightSleep},
        {QStringLiteral("均深睡"), result.avgDeepSleep},
        {QStringLiteral("均睡眠"), result.avgSleep},
    };
    return result;
}

void UserMergeStat::stat(const DeviceMergeDetailData& data) {
    isEmpty = data.isEmpty();

    if (data.heartRateList && !data.heartRateList->isEmpty()) {
        qint64 sum = 0;
        qint64 max = 0;
        qint64 min = 10000;
        qint64 earliest = startTime;
        qint64 latest = endTime;
        for (const auto& record : *data.heartRateList) {
            sum += record.onceHeartValue;
            max = std::max(max, record.onceHeartValue);
            min = std::min(min, record.onceHeartValue);
            earliest = std::min(earliest, record.recordTime);
            latest = std::max(latest, record.recordTime);
        }
        widen(earliest, latest);
        avgHeartRate = roundedMean(sum, data.heartRateList->size());
        minHeartRate = QString::number(min);
        maxHeartRate = QString::number(max);
    }

    if (data.spo2List && !data.spo2List->isEmpty()) {
        qint64 max = 0;
        qint64 min = 10000;
        qint64 earliest = startTime;
        qint64 latest = endTime;
        for (const auto& record : *data.spo2List) {
            max = std::max(max, record.bloodOxygen);
            min = std::min(min, record.bloodOxygen);
            earliest = std::min(earliest, record.recordTime);
            latest = std::max(latest, record.recordTime);
        }
        widen(earliest, latest);
        minBloodOxygen = QString::number(min);
        maxBloodOxygen = QString::number(max);
    }

    if (data.totalStepList && !data.totalStepList->isEmpty()) {
        qint64 sum = 0;
        qint64 max = 0;
        for (const auto& record : *data.totalStepList) {
            sum += record.totalStep;
            max = std::max(max, record.totalStep);
            widen(record.recordTime, record.recordTime);
        }
        avgStep = roundedMean(sum, data.totalStepList->size());
        maxStep = QString::number(max);
    }

    if (!data.sleepList || data.sleepList->isEmpty()) {
        return;
    }
    qint64 deep = 0;
    qint64 light = 0;
    qint64 rem = 0;
    qint64 total = 0;
    QSet<qint64> nights;
    const auto [first, last] = std::minmax_element(
        data.sleepList->cbegin(), data.sleepList->cend(),
        [](const DwdDeviceSleepData& a, const DwdDeviceSleepData& b) { return a.recordTime < b.recordTime; });
    const LocalDays days(first->recordTime, last->recordTime);
    for (const auto& record : *data.sleepList) {
        if (record.arraySleepQuality.isEmpty()) {
            continue;
        }
        // By full local date: the 5th of two months are two nights.
        nights.insert(days.dayOf(record.recordTime));
        QList<qint64> codes;
        try {
            codes = record.perMinutesQuality();
        } catch (const SleepCodeFormatError& error) {
            qCWarning(lcResearchRecords).noquote()
                << QStringLiteral("转换睡眠时间出现错误 ") + error.message();
            continue;
        }
        for (const qint64 code : codes) {
            deep += code == 1 ? 1 : 0;
            light += code == 2 ? 1 : 0;
            rem += code == 3 ? 1 : 0;
        }
        total += codes.size();
        widen(record.recordTime, record.recordTime);
    }
    if (nights.isEmpty()) {
        return;
    }
    const qsizetype n = nights.size();
    avgSleep = perNight(total, n);
    avgDeepSleep = perNight(deep, n);
    avgLightSleep = perNight(light, n);
    avgRemSleep = perNight(rem, n);
}

QString UserMergeStat::startTimeString() const {
    return framework::formatTime(startTime, QStringLiteral("/"), QStringLiteral("yyyy-MM-dd"));
}

QString UserMergeStat::endTimeString() const {
    return framework::formatTime(endTime, QStringLiteral("/"), QStringLiteral("yyyy-MM-dd"));
}

QString UserMergeStat::toString() const {
    if (isEmpty) {
        return QString();
    }
    QString text = QStringLiteral("时间范围：") + startTimeString() + QStringLiteral(" - ") +
                   endTimeString() + QLatin1Char('\n');
    for (const UserMergeStatItem& item : statList) {
        if (!item.isHeader) {
            text += item.label + QStringLiteral("：") + item.value + QLatin1Char('\n');
        }
    }
    return text;
}

}  // namespace qd::models
