#include "models/api/device_repository.h"

#include "models/api/device_api.h"
#include "models/devices/dwd_device_detail_step_data.h"
#include "models/devices/dwd_device_dynamic_heart_data.h"
#include "models/devices/dwd_device_hrv_data.h"
#include "models/devices/dwd_device_sleep_data.h"
#include "models/devices/dwd_device_spo2_data.h"
#include "models/devices/dwd_device_static_heart_data.h"
#include "models/devices/dwd_device_temperature_data.h"
#include "models/devices/dwd_device_total_step_data.h"

namespace qd::models {

DeviceRepository::DeviceRepository(std::shared_ptr<DeviceApi> api) : api_(std::move(api)) {}

QCoro::Task<QString> DeviceRepository::reportDynamicHR(QList<DwdDeviceDynamicHeartData> records,
                                                       qint64 deviceId) {
    return api_->reportDynamicHR(std::move(records), deviceId);
}

QCoro::Task<QString> DeviceRepository::reportTotalStep(QList<DwdDeviceTotalStepData> records, qint64 deviceId) {
    return api_->reportTotalStep(std::move(records), deviceId);
}

QCoro::Task<QString> DeviceRepository::reportSleep(QList<DwdDeviceSleepData> records, qint64 deviceId) {
    return api_->reportSleep(std::move(records), deviceId);
}

QCoro::Task<QString> DeviceRepository::reportStepDetail(QList<DwdDeviceDetailStepData> records,
                                                        qint64 deviceId) {
    return api_->reportStepDetail(std::move(records), deviceId);
}

QCoro::Task<QString> DeviceRepository::reportTemperatureRecord(QList<DwdDeviceTemperatureData> records,
                                                               qint64 deviceId) {
    return api_->reportTemperatureRecord(std::move(records), deviceId);
}

QCoro::Task<QString> DeviceRepository::reportHRV(QList<DwdDeviceHrvData> records, qint64 deviceId) {
    return api_->reportHRV(std::move(records), deviceId);
}

QCoro::Task<QString> DeviceRepository::reportStaticHR(QList<DwdDeviceStaticHeartData> records,
                                                      qint64 deviceId) {
    return api_->reportStaticHR(std::move(records), deviceId);
}

QCoro::Task<QString> DeviceRepository::reportSpo2Record(QList<DwdDeviceSpo2Data> records, qint64 deviceId) {
    return api_->reportSpo2Record(std::move(records), deviceId);
}

}  // namespace qd::models
