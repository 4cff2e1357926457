#include "models/devices/dwd_device_sleep_data.h"

#include "models/devices/record_text.h"

#include <QStringView>

namespace qd::models {

using framework::field;
using framework::Required;

namespace {

constexpr qint64 kMinuteMs = 60'000;
// Codes from here on carry no sleep stage.
constexpr qint64 kFirstSkippedCode = 5;

}  // namespace

const framework::RecordSchema<DwdDeviceSleepData>& DwdDeviceSleepData::schema() {
    using R = DwdDeviceSleepData;
    static const framework::RecordSchema<R> s{
        field("deviceId", &R::deviceId, Required),
        field("recordTime", &R::recordTime, Required),
        field("arraySleepQuality", &R::arraySleepQuality, Required),
        field("sleepUnitLength", &R::sleepUnitLength, Required),
        field("goBedTime", &R::goBedTime),
        field("fallAsleepTime", &R::fallAsleepTime),
        field("wakeUpTime", &R::wakeUpTime),
        field("deepSleepPartCnt", &R::deepSleepPartCnt),
        field("sleepEfficiency", &R::sleepEfficiency),
        field("sleepLatency", &R::sleepLatency),
        field("sleepScore", &R::sleepScore),
        field("sleepScoreOrign", &R::sleepScoreOrign),
        field("snoreFreq", &R::snoreFreq),
        field("validData", &R::validData),
        field("update", &R::update),
    };
    return s;
}

QList<qint64> DwdDeviceSleepData::perMinutesQuality() const {
    QList<qint64> codes;
    if (arraySleepQuality.isEmpty()) {
        return codes;
    }
    const auto pieces = QStringView(arraySleepQuality).split(QLatin1Char(','));
    codes.reserve(pieces.size());
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        bool ok = false;
        const qint64 code = pieces[i].toLongLong(&ok, 10);
        if (!ok) {
            throw SleepCodeFormatError(QStringLiteral("sleep code %1 is not an integer").arg(i + 1));
        }
        codes.append(code);
    }
    return codes;
}

QList<DwdDeviceSleepDataItem> DwdDeviceSleepData::perMinutesQualityWithTime() const {
    const QList<qint64> codes = perMinutesQuality();
    QList<DwdDeviceSleepDataItem> items;
    items.reserve(codes.size());
    for (qsizetype minute = 0; minute < codes.size(); ++minute) {
        if (codes[minute] < kFirstSkippedCode) {
            items.append({recordTime + kMinuteMs * minute, codes[minute]});
        }
    }
    return items;
}

QString DwdDeviceSleepData::stageName(qint64 code) {
    switch (code) {
        case 1:
            return QStringLiteral("深睡");
        case 2:
            return QStringLiteral("浅睡");
        case 3:
            return QStringLiteral("快速眼动");
        default:
            return QStringLiteral("清醒");
    }
}

QString DwdDeviceSleepData::toString() const {
    return RecordText("DwdDeviceSleepData")
        .add("deviceId", deviceId)
        .add("recordTime", recordTime)
        .add("arraySleepQuality", arraySleepQuality)
        .add("sleepUnitLength", sleepUnitLength)
        .add("goBedTime", goBedTime)
        .add("fallAsleepTime", fallAsleepTime)
        .add("wakeUpTime", wakeUpTime)
        .add("deepSleepPartCnt", deepSleepPartCnt)
        .add("sleepEfficiency", sleepEfficiency)
        .add("sleepLatency", sleepLatency)
        .add("sleepScore", sleepScore)
        .add("sleepScoreOrign", sleepScoreOrign)
        .add("snoreFreq", snoreFreq)
        .add("validData", validData)
        .add("update", update)
        .text();
}

}  // namespace qd::models
