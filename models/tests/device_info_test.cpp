#include "models/devices/device_info.h"
#include "framework/core/errors.h"
#include "framework/models/common/time_format.h"
#include "models/devices/device_history.h"
#include "models/devices/device_merge_data.h"
#include "models/devices/device_merge_detail_data.h"
#include "models/devices/minute_key_formatter.h"
#include "testing/fake_clock.h"

#include <QDateTime>

#include <limits>

#include <gtest/gtest.h>

namespace qd::models {
namespace {

using framework::Json;

Json deviceJson() {
    return Json::parse(
        R"({"id": 8, "userId": 2, "name": "指环", "macName": "R02", "macAddress": "AA:BB:CC:DD:EE:FF",
                           "type": 1, "status": 0, "createTime": 1, "updateTime": 2, "merchant": "m",
                           "reportTime": 0, "batteryLevel": 80})");
}

qint64 localMs(int year, int month, int day, int hour, int minute, int second = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second)).toMSecsSinceEpoch();
}

TEST(DeviceInfo, ReadingDefaultsAndRequiredKeys) {
    const auto info = framework::fromJson<DeviceInfo>(deviceJson());
    EXPECT_EQ(info.bindTime, 0);
    EXPECT_EQ(info.productLine, 1);
    EXPECT_EQ(info.subType, 1);
    EXPECT_TRUE(info.userName.isEmpty());
    EXPECT_FALSE(info.version);
    const Json written = framework::toJson(info);
    EXPECT_EQ(written.size(), 23u);
    EXPECT_TRUE(written.at("transferTime").is_null());
    EXPECT_EQ(framework::fromJson<DeviceInfo>(written), info);

    for (const char* key : {"merchant", "macAddress", "reportTime", "batteryLevel"}) {
        Json missing = deviceJson();
        missing.erase(key);
        EXPECT_THROW(framework::fromJson<DeviceInfo>(missing), framework::JsonError) << key;
    }

    const DeviceInfo fresh = DeviceInfo::from(QStringLiteral("11:22:33:44:55:66"), 2);
    EXPECT_EQ(fresh.macAddress, QStringLiteral("11:22:33:44:55:66"));
    EXPECT_EQ(fresh.type, 2);
    EXPECT_EQ(fresh.subType, 1);
    EXPECT_EQ(fresh.productLine, 1);
    EXPECT_EQ(fresh.id, 0);
}

TEST(DeviceInfo, Texts) {
    DeviceInfo info;
    EXPECT_EQ(info.bindTimeText(), QStringLiteral("未知"));
    info.resetTime = localMs(2025, 3, 5, 14, 7, 30);
    EXPECT_EQ(info.resetTimeText(), QStringLiteral("2025-03-05 14:07"));
    EXPECT_EQ(info.cleanStrategyText(), QStringLiteral("手动清理"));
    info.cleanStrategy = 1;
    EXPECT_EQ(info.cleanStrategyText(), QStringLiteral("自动清理"));
    info.cleanStrategy = 7;
    EXPECT_EQ(info.cleanStrategyText(), QStringLiteral("未知"));

    EXPECT_TRUE(info.logList().isEmpty());
    info.logs = QString();
    EXPECT_TRUE(info.logList().isEmpty());
    info.logs = QStringLiteral(R"(["连接", "断开", 3])");
    EXPECT_EQ(info.logList(),
              (QList<QString>{QStringLiteral("连接"), QStringLiteral("断开"), QStringLiteral("3")}));
    info.logs = QStringLiteral("[1,");
    EXPECT_THROW(info.logList(), framework::JsonError);
    info.logs = QStringLiteral(R"({"a": 1})");
    EXPECT_THROW(info.logList(), framework::JsonError);
}

TEST(DeviceInfo, ReportAgeColour) {
    test::FakeClock clock;
    constexpr qint64 minute = 60'000;
    constexpr qint64 hour = 60 * minute;
    const struct {
        qint64 age;
        QRgb color;
    } cases[] = {
        {-hour, 0xFF4CAF50},
        {0, 0xFF4CAF50},
        {8 * hour - minute, 0xFF4CAF50},
        {8 * hour, 0xFFFF9800},
        {24 * hour - minute, 0xFFFF9800},
        {24 * hour, 0xB4F44336},
        {clock.nowMs(), 0xB4F44336},
    };
    for (const auto& c : cases) {
        DeviceInfo info;
        info.reportTime = clock.nowMs() - c.age;
        EXPECT_EQ(info.reportColor(clock).rgba(), c.color) << c.age;
    }
}

TEST(DeviceHistory, BindTimeText) {
    const auto history = framework::fromJson<DeviceHistory>(Json::parse(
        R"({"id": 1, "userId": 2, "deviceId": 3, "startTime": 0, "endTime": 0, "deviceName": "指环"})"));
    const QString infinity = QStringLiteral("\u267E\uFE0F");
    EXPECT_EQ(history.bindTimeStr(), infinity + QLatin1Char('~') + infinity);
    DeviceHistory open = history;
    open.startTime = localMs(2025, 3, 5, 8, 0);
    EXPECT_EQ(open.bindTimeStr(), QStringLiteral("03/05~") + infinity);
    EXPECT_THROW(framework::fromJson<DeviceHistory>(Json::parse(R"({"id": 1})")), framework::JsonError);
}

TEST(DeviceMergeData, ReadsPagesOfRecordsAndStatistics) {
    const auto data = DeviceMergeData::fromJson(Json::parse(R"({
        "hrvPage": null,
        "bloodOxygenPage": {"page": {"current": 1, "size": 20, "total": 1},
                            "result": [{"deviceId": 1, "recordTime": 2, "bloodOxygen": 97}]},
        "stat7SleepPage": {"page": {"current": 1, "size": 7, "total": 1},
                           "result": [{"deepSleep": 60, "lightSleep": 200, "rapidEyeMove": 60, "awake": 70}]},
        "stat14HeartPage": {"page": {"current": 1, "size": 14, "total": 0}}})"));
    EXPECT_FALSE(data.hrvPage);
    EXPECT_FALSE(data.sleepPage);
    ASSERT_TRUE(data.bloodOxygenPage && data.bloodOxygenPage->result);
    EXPECT_EQ(data.bloodOxygenPage->result->at(0).bloodOxygen, 97);
    ASSERT_TRUE(data.stat7SleepPage && data.stat7SleepPage->result);
    EXPECT_EQ(data.stat7SleepPage->result->at(0).label(), QStringLiteral("6h 30m"));
    ASSERT_TRUE(data.stat14HeartPage);
    EXPECT_FALSE(data.stat14HeartPage->result);

    EXPECT_THROW(DeviceMergeData::fromJson(Json::parse(R"({"sleepPage": []})")), framework::JsonError);
    EXPECT_THROW(DeviceMergeData::fromJson(Json::parse(R"({"sleepPage": {"result": []}})")),
                 framework::JsonError);
    EXPECT_THROW(
        DeviceMergeData::fromJson(Json::parse(
            R"({"stat7HeartPage": {"page": {"current": 1, "size": 7, "total": 1}, "result": [{}]}})")),
        framework::JsonError);
}

TEST(DeviceMergeDetailData, JsonAndEmptiness) {
    const auto data = framework::fromJson<DeviceMergeDetailData>(Json::parse(R"({
        "totalStepList": [{"deviceId": 1, "recordTime": 2, "totalStep": 3, "calories": 1, "distance": 1, "goal": 1,
                           "exerciseTime": 1}],
        "bpList": [],
        "hrvList": null})"));
    EXPECT_TRUE(data.isEmpty()) << "daily totals alone do not count";
    EXPECT_EQ(data.minTime, -1);
    const Json written = framework::toJson(data);
    EXPECT_EQ(written.size(), 8u);
    EXPECT_TRUE(written.at("hrvList").is_null());
    EXPECT_TRUE(written.at("bpList").empty());
    EXPECT_FALSE(written.contains("minTime"));

    const auto withPressure = framework::fromJson<DeviceMergeDetailData>(Json::parse(R"({
        "bpList": [{"deviceId": 1, "recordTime": 2, "systolicBp": 120, "diastolicBp": 80, "bpm": 70, "flag": 0}]})"));
    EXPECT_FALSE(withPressure.isEmpty());
    EXPECT_EQ(withPressure.bpList->at(0).systolicBP, 120);
    EXPECT_THROW(framework::fromJson<DeviceMergeDetailData>(Json::parse(R"({"sleepList": {}})")),
                 framework::JsonError);
}

DwdDeviceHrvData hrvAt(qint64 time, qint64 hrv) {
    return {1, time, hrv, 0, 0, 0, 0, 0, false};
}

TEST(DeviceMergeDetailData, MinuteRowsAndFiveMinuteGrid) {
    const qint64 dayStart = localMs(2025, 3, 5, 0, 0);
    const qint64 dayEnd = localMs(2025, 3, 6, 0, 0) - 1;
    DeviceMergeDetailData data;
    data.hrvList = QList<DwdDeviceHrvData>{hrvAt(localMs(2025, 3, 5, 10, 0, 10), 40),
                                           hrvAt(localMs(2025, 3, 5, 10, 0, 50), 41)};
    const QList<UserMergeTableRow> rows = data.generateTableData(dayStart, dayEnd);

    // 01:40:10 to 18:20:10 every 5 minutes; 10:00:10 falls on the measurement's row.
    ASSERT_EQ(rows.size(), 201);
    EXPECT_EQ(rows.first().datetime, QStringLiteral("2025-03-05 01:40"));
    EXPECT_EQ(rows.first().recordTime, localMs(2025, 3, 5, 1, 40, 10));
    EXPECT_EQ(rows.last().datetime, QStringLiteral("2025-03-05 18:20"));
    const auto measured =
        std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r.hrvData.has_value(); });
    ASSERT_NE(measured, rows.end());
    EXPECT_EQ(measured->datetime, QStringLiteral("2025-03-05 10:00"));
    EXPECT_EQ(measured->recordTime, localMs(2025, 3, 5, 10, 0, 10)) << "the row keeps its first time";
    EXPECT_EQ(measured->hrvData->hrv, 41) << "a later record of the minute replaces the earlier";
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const auto& r) { return r.hrvData.has_value(); }),
              1);
    for (qsizetype i = 1; i < rows.size(); ++i) {
        EXPECT_LE(rows[i - 1].recordTime, rows[i].recordTime);
    }

    DeviceMergeDetailData none;
    EXPECT_TRUE(none.generateTableData(dayStart, dayStart + 86'400'000).isEmpty());
}

TEST(DeviceMergeDetailData, OutlierTimesKeepTheirRowButNotTheGrid) {
    const qint64 dayStart = localMs(2025, 3, 5, 0, 0);
    const qint64 dayEnd = localMs(2025, 3, 6, 0, 0) - 1;
    DeviceMergeDetailData data;
    data.hrvList = QList<DwdDeviceHrvData>{hrvAt(0, 1), hrvAt(localMs(2025, 3, 5, 10, 0, 10), 40),
                                           hrvAt(localMs(2051, 1, 1, 0, 0), 2)};
    const QList<UserMergeTableRow> rows = data.generateTableData(dayStart, dayEnd);
    // 01:40:10 up to (not including) 18:20:10, one grid point on the measured minute.
    ASSERT_EQ(rows.size(), 202) << "the two outliers' rows plus the grid of the queried day";
    EXPECT_EQ(rows.first().datetime, QStringLiteral("/"));
    EXPECT_EQ(rows.first().hrvData->hrv, 1);
    EXPECT_EQ(rows[1].datetime, QStringLiteral("2025-03-05 01:40"));
    EXPECT_EQ(rows.last().datetime, QStringLiteral("2051-01-01 00:00"));
    EXPECT_EQ(rows[rows.size() - 2].datetime, QStringLiteral("2025-03-05 18:15"));
    EXPECT_EQ(data.minTime, 0 - DeviceMergeDetailData::kGridMarginMs)
        << "the range still counts every record";

    DeviceMergeDetailData extremes;
    extremes.spo2List = QList<DwdDeviceSpo2Data>{{1, std::numeric_limits<qint64>::min(), 90, false},
                                                 {1, std::numeric_limits<qint64>::max(), 91, false}};
    EXPECT_EQ(extremes.generateTableData(dayStart, dayEnd).size(), 2) << "nothing near the day: no filler";
    EXPECT_EQ(extremes.minTime, std::numeric_limits<qint64>::min());
    EXPECT_EQ(extremes.maxTime, std::numeric_limits<qint64>::max());
}

TEST(DeviceMergeDetailData, SleepMinutesKeepTheirTime) {
    const qint64 night = localMs(2025, 3, 5, 22, 0);
    DeviceMergeDetailData data;
    data.sleepList = QList<DwdDeviceSleepData>{{1, night, QStringLiteral("1,2,7,3"), 1}};
    const QList<UserMergeTableRow> rows = data.generateTableData(night, night);
    QMap<QString, qint64> stages;
    for (const auto& row : rows) {
        if (row.sleepQualityData) {
            stages.insert(row.datetime, row.sleepQualityData->sleepQuality);
        }
    }
    EXPECT_EQ(stages, (QMap<QString, qint64>{{QStringLiteral("2025-03-05 22:00"), 1},
                                             {QStringLiteral("2025-03-05 22:01"), 2},
                                             {QStringLiteral("2025-03-05 22:03"), 3}}));

    DeviceMergeDetailData broken;
    broken.sleepList = QList<DwdDeviceSleepData>{{1, night, QStringLiteral("1,,2"), 1}};
    EXPECT_THROW(broken.generateTableData(night, night), SleepCodeFormatError);
}

TEST(DeviceMergeDetailData, RowsWriteEverySlot) {
    UserMergeTableRow row(0, QStringLiteral("2025-03-05 10:00"), 5);
    row.staticHeartData = DwdDeviceStaticHeartData{1, 5, 70, false};
    EXPECT_EQ(
        framework::toJson(row).dump(),
        R"({"userId":0,"datetime":"2025-03-05 10:00","recordTime":5,"hrvData":null,"staticHeartData":{"deviceId":1,"recordTime":5,"onceHeartValue":70,"update":false},"spo2data":null,"sleepData":null,"sleepQualityData":null,"detailStepData":null,"bloodPressureData":null,"temperatureData":null})");
}

TEST(MinuteKeyFormatter, MatchesTheSharedTimeText) {
    MinuteKeyFormatter keys;
    for (qint64 time : {qint64(-5), qint64(0), qint64(1), qint64(59'999), qint64(1'700'000'000'000),
                        localMs(2024, 2, 29, 23, 59, 59), localMs(2000, 1, 1, 0, 0),
                        localMs(2099, 12, 31, 12, 30), qint64(253'402'300'799'000)}) {
        EXPECT_EQ(keys.format(time), framework::formatTime(time)) << time;
    }
    // Every minute around the spring and autumn clock changes of the zone the test runs in.
    for (const QDate day : {QDate(2025, 3, 29), QDate(2025, 10, 25), QDate(2025, 4, 4)}) {
        const qint64 from = QDateTime(day, QTime(0, 0)).toMSecsSinceEpoch();
        for (qint64 time = from; time < from + 3 * 86'400'000LL; time += 60'000 + 7) {
            ASSERT_EQ(keys.format(time), framework::formatTime(time)) << time;
        }
    }
}

}  // namespace
}  // namespace qd::models
