#include "framework/core/errors.h"
#include "models/devices/dwd_device_acc_data.h"
#include "models/devices/dwd_device_blood_pressure_data.h"
#include "models/devices/dwd_device_detail_step_data.h"
#include "models/devices/dwd_device_dynamic_heart_data.h"
#include "models/devices/dwd_device_hrv_data.h"
#include "models/devices/dwd_device_ppg_green_data.h"
#include "models/devices/dwd_device_realtime_activity_data.h"
#include "models/devices/dwd_device_sleep_data.h"
#include "models/devices/dwd_device_spo2_data.h"
#include "models/devices/dwd_device_static_heart_data.h"
#include "models/devices/dwd_device_temperature_data.h"
#include "models/devices/dwd_device_total_step_data.h"

#include <gtest/gtest.h>

#include <functional>

namespace qd::models {
namespace {

using framework::Json;

template <class T>
Json roundTrip(const Json& in) {
    return framework::toJson(framework::fromJson<T>(in));
}

// Each reader on a reply object, and the object its record writes back.
TEST(DeviceRecords, GoldenJson) {
    const struct {
        const char* name;
        std::function<Json(const Json&)> readWrite;
        const char* in;
        const char* out;
    } cases[] = {
        {"hrv", roundTrip<DwdDeviceHrvData>,
         R"({"deviceId": 3, "recordTime": 1700000000000.9, "hrv": 40, "vascularAging": 2, "stress": 30,
             "highBloodPressure": 120, "lowBloodPressure": 80, "heartRate": 66})",
         R"({"deviceId":3,"recordTime":1700000000000,"hrv":40,"vascularAging":2,"stress":30,"highBloodPressure":120,"lowBloodPressure":80,"heartRate":66,"update":false})"},
        {"static heart", roundTrip<DwdDeviceStaticHeartData>,
         R"({"deviceId": 3, "recordTime": 1, "onceHeartValue": 72, "update": true})",
         R"({"deviceId":3,"recordTime":1,"onceHeartValue":72,"update":true})"},
        {"spo2", roundTrip<DwdDeviceSpo2Data>,
         R"({"deviceId": 3, "recordTime": 1, "bloodOxygen": 97, "update": null})",
         R"({"deviceId":3,"recordTime":1,"bloodOxygen":97,"update":false})"},
        {"sleep", roundTrip<DwdDeviceSleepData>,
         R"({"deviceId": 3, "recordTime": 1, "arraySleepQuality": "1,2", "sleepUnitLength": 1, "sleepScore": null,
             "goBedTime": 5, "validData": 1})",
         R"({"deviceId":3,"recordTime":1,"arraySleepQuality":"1,2","sleepUnitLength":1,"goBedTime":5,"fallAsleepTime":null,"wakeUpTime":null,"deepSleepPartCnt":null,"sleepEfficiency":null,"sleepLatency":null,"sleepScore":null,"sleepScoreOrign":null,"snoreFreq":null,"validData":1.0,"update":false})"},
        {"detail step", roundTrip<DwdDeviceDetailStepData>,
         R"({"deviceId": 3, "recordTime": 1, "totalStep": 120, "calories": 4, "distance": 0.1, "arraySteps": "60,60"})",
         R"({"deviceId":3,"recordTime":1,"totalStep":120,"calories":4.0,"distance":0.1,"arraySteps":"60,60","update":false})"},
        {"total step", roundTrip<DwdDeviceTotalStepData>,
         R"({"deviceId": 3, "recordTime": 1, "totalStep": 9000, "calories": 300.5, "distance": 6, "goal": 8000,
             "exerciseTime": 40})",
         R"({"deviceId":3,"recordTime":1,"totalStep":9000,"calories":300.5,"distance":6.0,"goal":8000,"exerciseTime":40,"update":false})"},
        {"temperature without second sensors", roundTrip<DwdDeviceTemperatureData>,
         R"({"deviceId": 3, "recordTime": 1, "temperature": 36})",
         R"({"deviceId":3,"recordTime":1,"temperature":36.0,"bodyTemperature":0.0,"ambientTemperature":0.0,"update":false})"},
        {"blood pressure, backend keys",
         [](const Json& j) { return framework::toJson(DwdDeviceBloodPressureData::fromJson(j)); },
         R"({"deviceId": 3, "recordTime": 1, "systolicBp": 120, "diastolicBp": 80, "bpm": 70, "flag": 0})",
         R"({"deviceId":3,"recordTime":1,"systolicBP":120,"diastolicBP":80,"bpm":70,"flag":0,"update":false})"},
        {"blood pressure, local keys", roundTrip<DwdDeviceBloodPressureData>,
         R"({"deviceId": 3, "recordTime": 1, "systolicBP": 121, "diastolicBP": 81, "bpm": 70, "flag": 1, "update": true})",
         R"({"deviceId":3,"recordTime":1,"systolicBP":121,"diastolicBP":81,"bpm":70,"flag":1,"update":true})"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.readWrite(Json::parse(c.in)).dump(), c.out) << c.name;
    }

    // Records that are only written.
    DwdDeviceAccData acc{3, 1, 9, -5, 0, 16000, false};
    EXPECT_EQ(framework::toJson(acc).dump(),
              R"({"deviceId":3,"recordTime":1,"dataId":9,"x":-5,"y":0,"z":16000,"update":false})");
    DwdDeviceRealtimeActivityData live{3, 1, 70, 100, 5, 0.07, 2, 3, 36.5, 98, false};
    EXPECT_EQ(
        framework::toJson(live).dump(),
        R"({"deviceId":3,"recordTime":1,"heartRate":70,"step":100,"calories":5.0,"distance":0.07,"exerciseMinutes":2,"exerciseTime":3,"temperatureData":36.5,"bloodOxygen":98,"update":false})");
}

TEST(DeviceRecords, StrictReaders) {
    const struct {
        const char* name;
        std::function<void(const Json&)> read;
        const char* in;
    } failing[] = {
        {"numeric string", [](const Json& j) { framework::fromJson<DwdDeviceSpo2Data>(j); },
         R"({"deviceId": 3, "recordTime": "1700000000000", "bloodOxygen": 97})"},
        {"null required", [](const Json& j) { framework::fromJson<DwdDeviceSpo2Data>(j); },
         R"({"deviceId": 3, "recordTime": 1, "bloodOxygen": null})"},
        {"temperature missing", [](const Json& j) { framework::fromJson<DwdDeviceTemperatureData>(j); },
         R"({"deviceId": 3, "recordTime": 1})"},
        {"update not a boolean", [](const Json& j) { framework::fromJson<DwdDeviceHrvData>(j); },
         R"({"deviceId": 3, "recordTime": 1, "hrv": 1, "vascularAging": 1, "stress": 1, "highBloodPressure": 1,
             "lowBloodPressure": 1, "heartRate": 1, "update": 1})"},
        {"one backend pressure key only", [](const Json& j) { DwdDeviceBloodPressureData::fromJson(j); },
         R"({"deviceId": 3, "recordTime": 1, "systolicBp": 120, "diastolicBP": 80, "bpm": 70, "flag": 0})"},
        {"sleep codes not a text", [](const Json& j) { framework::fromJson<DwdDeviceSleepData>(j); },
         R"({"deviceId": 3, "recordTime": 1, "arraySleepQuality": 12, "sleepUnitLength": 1})"},
    };
    for (const auto& c : failing) {
        EXPECT_THROW(c.read(Json::parse(c.in)), framework::JsonError) << c.name;
    }
}

TEST(DeviceRecords, LogTexts) {
    EXPECT_EQ(DwdDeviceSpo2Data({12, 1700000000000, 97, false}).toString(),
              QStringLiteral("DwdDeviceSpo2Data{deviceId: 12, recordTime: 1700000000000, bloodOxygen: 97}"));
    EXPECT_EQ(DwdDeviceTemperatureData({1, 2, 36.5, 1, 0, true}).toString(),
              QStringLiteral("DwdDeviceTemperatureData{deviceId: 1, recordTime: 2, temperature: 36.5, "
                             "bodyTemperature: 1.0, ambientTemperature: 0.0, update: true}"));
    DwdDeviceSleepData sleep{1, 2, QStringLiteral("1"), 5};
    sleep.validData = 0.5;
    EXPECT_EQ(sleep.toString(),
              QStringLiteral(
                  "DwdDeviceSleepData{deviceId: 1, recordTime: 2, arraySleepQuality: 1, sleepUnitLength: 5, "
                  "goBedTime: null, fallAsleepTime: null, wakeUpTime: null, deepSleepPartCnt: null, "
                  "sleepEfficiency: null, sleepLatency: null, sleepScore: null, sleepScoreOrign: null, "
                  "snoreFreq: null, validData: 0.5, update: false}"));
    EXPECT_EQ(DwdDeviceDynamicHeartData({1, 2, QStringLiteral("60,61"), false}).toString(),
              QStringLiteral("DwdDeviceDynamicHeartData{deviceId: 1, recordTime: 2, arrayDynamicHR: 60,61}"));
}

TEST(DwdDeviceSleepData, PerMinuteCodes) {
    constexpr qint64 start = 1700000000000;
    constexpr qint64 minute = 60'000;
    using Items = QList<DwdDeviceSleepDataItem>;
    const struct {
        const char* codes;
        QList<qint64> perMinute;
        Items items;
    } cases[] = {
        {"", {}, {}},
        {"2", {2}, {{start, 2}}},
        {"1,2,3,4",
         {1, 2, 3, 4},
         {{start, 1}, {start + minute, 2}, {start + 2 * minute, 3}, {start + 3 * minute, 4}}},
        // A code without a stage keeps its minute: the 3 stays at minute 3.
        {"1,2,7,3", {1, 2, 7, 3}, {{start, 1}, {start + minute, 2}, {start + 3 * minute, 3}}},
        {"5,0,9", {5, 0, 9}, {{start + minute, 0}}},
        {"-1,1", {-1, 1}, {{start, -1}, {start + minute, 1}}},
    };
    for (const auto& c : cases) {
        const DwdDeviceSleepData block{1, start, QString::fromUtf8(c.codes), 5};
        EXPECT_EQ(block.perMinutesQuality(), c.perMinute) << c.codes;
        EXPECT_EQ(block.perMinutesQualityWithTime(), c.items) << c.codes;
    }
    for (const char* malformed : {"1,,2", "1,2,", "a", "1.5"}) {
        const DwdDeviceSleepData block{1, start, QString::fromUtf8(malformed), 1};
        EXPECT_THROW(block.perMinutesQuality(), SleepCodeFormatError) << malformed;
        EXPECT_THROW(block.perMinutesQualityWithTime(), SleepCodeFormatError) << malformed;
    }
    EXPECT_EQ(DwdDeviceSleepData::stageName(3), QStringLiteral("快速眼动"));
    EXPECT_EQ(DwdDeviceSleepData::stageName(0), QStringLiteral("清醒"));
}

}  // namespace
}  // namespace qd::models
