#pragma once

// The eight wearable record kinds that the device client and repository upload.
namespace qd::models {

struct DwdDeviceDynamicHeartData;
struct DwdDeviceTotalStepData;
struct DwdDeviceSleepData;
struct DwdDeviceDetailStepData;
struct DwdDeviceTemperatureData;
struct DwdDeviceHrvData;
struct DwdDeviceStaticHeartData;
struct DwdDeviceSpo2Data;

}  // namespace qd::models
