#include "framework/core/errors.h"
#include "framework/models/user_data/user_data_factory.h"
#include "models/devices/device_stat_kinds.h"
#include "models/devices/stat_blood_oxygen.h"
#include "models/devices/stat_heart.h"
#include "models/devices/stat_hrv.h"
#include "models/devices/stat_sleep.h"
#include "models/devices/stat_step_detail.h"
#include "models/devices/stat_stress.h"

#include <gtest/gtest.h>

#include <memory>

namespace qd::models {
namespace {

using framework::Json;

constexpr QRgb kGreen = 0xFF4CAF50;
constexpr QRgb kOrange = 0xFFFF9800;
constexpr QRgb kRed = 0xFFF44336;

TEST(DeviceStats, MinimalObjectTakesTheBaseDefaults) {
    const auto heart =
        framework::fromJson<StatHeart>(Json::parse(R"({"minHeartRate": 50, "maxHeartRate": 139.9})"));
    EXPECT_EQ(heart.maxHeartRate, 139);
    EXPECT_EQ(heart.id, 0);
    EXPECT_EQ(heart.type, 0);
    EXPECT_EQ(heart.tableName, QStringLiteral("unknown"));
    EXPECT_TRUE(heart.title.isEmpty());
    EXPECT_TRUE(heart.detail.isEmpty());
    EXPECT_FALSE(heart.startTime);
    EXPECT_EQ(heart.userId, -1);
    EXPECT_EQ(heart.twinId, -1);
    EXPECT_EQ(heart.label(), QStringLiteral("50~139次"));
    EXPECT_EQ(heart.color().rgba(), kGreen);

    EXPECT_EQ(
        heart.toJson().dump(),
        R"({"id":0,"text":"","createTime":0,"type":0,"title":"","tableName":"unknown","dateTime":0,"recordTime":"","startTime":null,"endTime":null,"minHeartRate":50,"maxHeartRate":139,"detail":""})");
}

TEST(DeviceStats, StrictOwnFields) {
    EXPECT_THROW(framework::fromJson<StatSleep>(
                     Json::parse(R"({"deepSleep": 1, "lightSleep": 1, "rapidEyeMove": 1})")),
                 framework::JsonError);
    EXPECT_THROW(framework::fromJson<StatStepDetail>(Json::parse(R"({"totalStep": "100"})")),
                 framework::JsonError);
    EXPECT_THROW(framework::fromJson<StatStepDetail>(Json::parse(R"({"totalStep": 1, "title": 3})")),
                 framework::JsonError);
    const auto steps = framework::fromJson<StatStepDetail>(Json::parse(
        R"({"totalStep": 1, "tableName": null, "type": null, "startTime": 5.5, "detail": null})"));
    EXPECT_EQ(steps.tableName, QStringLiteral("unknown"));
    EXPECT_EQ(steps.type, 0);
    EXPECT_EQ(steps.startTime, 5);
}

TEST(DeviceStats, LabelsAndColours) {
    const auto heart = [](qint64 min, qint64 max) {
        StatHeart s;
        s.minHeartRate = min;
        s.maxHeartRate = max;
        return std::make_shared<StatHeart>(s);
    };
    const auto hrv = [](qint64 min) {
        StatHrv s;
        s.minHrv = min;
        s.maxHrv = 90;
        s.hrv = 40;
        return std::make_shared<StatHrv>(s);
    };
    const auto oxygen = [](qint64 min, qint64 max) {
        StatBloodOxygen s;
        s.minBloodOxygen = min;
        s.maxBloodOxygen = max;
        return std::make_shared<StatBloodOxygen>(s);
    };
    const auto steps = [](qint64 total) {
        StatStepDetail s;
        s.totalStep = total;
        return std::make_shared<StatStepDetail>(s);
    };
    const auto sleep = [](qint64 total) {
        StatSleep s;
        s.deepSleep = total / 2;
        s.awake = total - total / 2;
        return std::make_shared<StatSleep>(s);
    };
    const auto stress = [](qint64 value) {
        StatStress s;
        s.stress = value;
        s.minStress = 1;
        s.maxStress = 99;
        return std::make_shared<StatStress>(s);
    };
    const struct {
        std::shared_ptr<const framework::UserData> stat;
        const char* label;
        QRgb color;
    } cases[] = {
        {heart(39, 100), "39~100次", kRed},
        {heart(40, 140), "40~140次", kOrange},
        {heart(40, 159), "40~159次", kOrange},
        {heart(50, 160), "50~160次", kRed},
        {hrv(20), "20~90/40", kGreen},
        {hrv(19), "19~90/40", kOrange},
        {hrv(15), "15~90/40", kOrange},
        {hrv(14), "14~90/40", kRed},
        {oxygen(89, 99), "89~99%", kRed},
        {oxygen(90, 94), "90~94%", kOrange},
        {oxygen(90, 95), "90~95%", kGreen},
        {steps(2499), "2499步", kOrange},
        {steps(999), "999步", kRed},
        {steps(2500), "2500步", kGreen},
        {sleep(299), "4h 59m", kRed},
        {sleep(300), "5h 0m", kOrange},
        {sleep(389), "6h 29m", kOrange},
        {sleep(390), "6h 30m", kGreen},
        {sleep(455), "7h 35m", kGreen},
        {sleep(599), "9h 59m", kGreen},
        {sleep(600), "10h 0m", kRed},
        {sleep(0), "0h 0m", kRed},
        {stress(99), "", kGreen},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.stat->label(), QString::fromUtf8(c.label)) << c.label;
        EXPECT_EQ(c.stat->color().rgba(), c.color) << c.label;
    }
}

TEST(DeviceStats, RegisteredTableNames) {
    framework::UserDataFactory factory;
    registerDeviceStatKinds(factory);
    const auto record =
        factory.read(Json::parse(R"({"tableName": "stat_sleep", "deepSleep": 60, "lightSleep": 0,
                                                     "rapidEyeMove": 0, "awake": 0})"));
    const auto* sleep = dynamic_cast<const StatSleep*>(record.get());
    ASSERT_NE(sleep, nullptr);
    EXPECT_EQ(sleep->label(), QStringLiteral("1h 0m"));
    EXPECT_EQ(sleep->tableName, QStringLiteral("stat_sleep"));
    for (const char* name : {"stat_heart", "stat_hrv", "stat_step_detail", "stat_blood_oxygen"}) {
        EXPECT_TRUE(factory.hasKind(QString::fromUtf8(name))) << name;
    }
    EXPECT_FALSE(factory.hasKind(QStringLiteral("stat_stress")));
}

}  // namespace
}  // namespace qd::models
