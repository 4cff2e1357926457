#pragma once

#include "framework/core/json.h"
#include "framework/models/paging/page_result.h"
#include "models/devices/dwd_device_detail_step_data.h"
#include "models/devices/dwd_device_hrv_data.h"
#include "models/devices/dwd_device_sleep_data.h"
#include "models/devices/dwd_device_spo2_data.h"
#include "models/devices/dwd_device_static_heart_data.h"
#include "models/devices/stat_blood_oxygen.h"
#include "models/devices/stat_heart.h"
#include "models/devices/stat_sleep.h"
#include "models/devices/stat_step_detail.h"
#include "models/devices/stat_stress.h"

#include <optional>

namespace qd::models {

// A subject's paged measurements with the daily statistics of the last 7 and 14 days. Only read.
struct DeviceMergeData {
    template <class T>
    using Page = std::optional<framework::PageResult<T>>;

    Page<DwdDeviceHrvData> hrvPage;
    Page<DwdDeviceStaticHeartData> heartRatePage;
    Page<DwdDeviceSpo2Data> bloodOxygenPage;
    Page<DwdDeviceSleepData> sleepPage;
    Page<DwdDeviceDetailStepData> stepDetailPage;
    Page<StatStress> stat7StressPage;
    Page<StatBloodOxygen> stat7BloodOxygenPage;
    Page<StatSleep> stat7SleepPage;
    Page<StatStepDetail> stat7StepDetailPage;
    Page<StatHeart> stat7HeartPage;
    Page<StatStress> stat14StressPage;
    Page<StatBloodOxygen> stat14BloodOxygenPage;
    Page<StatSleep> stat14SleepPage;
    Page<StatStepDetail> stat14StepDetailPage;
    Page<StatHeart> stat14HeartPage;

    // A missing or null key leaves its page absent; any other value must be a page object.
    // Throws JsonError.
    static DeviceMergeData fromJson(const framework::Json& json);
};

}  // namespace qd::models
