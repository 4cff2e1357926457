#include "models/api/device_api.h"

#include "framework/config/endpoints.h"
#include "framework/core/json_path.h"
#include "framework/core/worker.h"
#include "framework/models/app/aliyun_oss_credentials.h"
#include "framework/models/paging/page_result.h"
#include "models/api/api_call.h"
#include "models/api/reply_shapes.h"
#include "models/devices/device_history.h"
#include "models/devices/device_info.h"
#include "models/devices/device_merge_data.h"
#include "models/devices/device_merge_detail_data.h"
#include "models/devices/dwd_device_detail_step_data.h"
#include "models/devices/dwd_device_dynamic_heart_data.h"
#include "models/devices/dwd_device_hrv_data.h"
#include "models/devices/dwd_device_sleep_data.h"
#include "models/devices/dwd_device_spo2_data.h"
#include "models/devices/dwd_device_static_heart_data.h"
#include "models/devices/dwd_device_temperature_data.h"
#include "models/devices/dwd_device_total_step_data.h"

#include <exception>

namespace qd::models {

using framework::Endpoint;
using framework::Endpoints;
using framework::Json;
using framework::PageResult;

namespace {

constexpr int kDevicePageSize = 16;
constexpr int kMergePageSize = 10000;

framework::CallOptions uploadOptions() {
    framework::CallOptions options;
    options.sendTimeout = api::kUploadTimeout;
    options.receiveTimeout = api::kUploadTimeout;
    return options;
}

// The body of a record upload: the list's JSON text, each element by its writer.
template <class T>
QString recordListText(const QList<T>& records) {
    return QString::fromStdString(framework::listToJson(records).dump());
}

PageResult<DeviceInfo> devicePage(const Json& data) {
    return PageResult<DeviceInfo>::fromJson(data);
}

std::optional<framework::AliyunOssCredentials> ossCredentials(const Json& data) {
    if (data.is_null()) {
        return std::nullopt;
    }
    return api::jsonTextRecord<framework::AliyunOssCredentials>(data);
}


// The merged reply's "data", read on a worker; a failure is recorded and rethrown like every call's.
QCoro::Task<DeviceMergeData> mergeDataCall(std::shared_ptr<framework::DioClient> dio, QCoro::Task<Json> reply) {
    std::exception_ptr failure;
    try {
        Json body = co_await std::move(reply);
        if (!body.is_object()) {
            framework::JsonPath().failType("an object", body);
        }
        // Moved, not copied: the data runs to tens of megabytes. Named values only around the
        // suspension: g++ 12 mishandles temporaries inside co_await.
        Json data;
        if (const auto member = body.find("data"); member != body.end()) {
            data = std::move(*member);
        }
        DeviceMergeData merged = co_await readMergeDataInWorker(std::move(data));
        co_return merged;
    } catch (...) {
        failure = std::current_exception();
    }
    framework::BaseAPI::recordError(api_support::appLogOf(*dio), failure);
    std::rethrow_exception(failure);
}

Json orOpen(const std::optional<qint64>& value) {
    return value ? Json(*value) : Json(-1);
}

}  // namespace

QCoro::Task<DeviceInfo> DeviceApi::addDeviceInfo(QString deviceJson) {
    return decoded<DeviceInfo>(dio(), dio()->post(Endpoints::addDeviceInfo.url(), std::move(deviceJson)),
                               &api::recordData<DeviceInfo>);
}

QCoro::Task<DeviceInfo> DeviceApi::updateDeviceInfo(QString deviceJson) {
    return decoded<DeviceInfo>(dio(), dio()->post(Endpoints::updateDeviceInfo.url(), std::move(deviceJson)),
                               &api::recordData<DeviceInfo>);
}

QCoro::Task<DeviceInfo> DeviceApi::resetDevice(qint64 id) {
    return decoded<DeviceInfo>(dio(), dio()->post(Endpoints::resetDevice.url(), Json{{"id", id}}),
                               &api::recordData<DeviceInfo>);
}

QCoro::Task<DeviceInfo> DeviceApi::queryDeviceInfo(qint64 id) {
    return decoded<DeviceInfo>(dio(), dio()->get(api::joinPath(Endpoints::queryDeviceInfo.url(), {id})),
                               &api::recordData<DeviceInfo>);
}

QCoro::Task<DeviceInfo> DeviceApi::queryDeviceByMacAddress(QString macAddress, QString merchant,
                                                           qint64 product, qint64 type) {
    const Json body = {{"macAddress", framework::toStdString(macAddress)},
                       {"merchant", framework::toStdString(merchant)},
                       {"product", product},
                       {"type", type}};
    return decoded<DeviceInfo>(dio(), dio()->post(Endpoints::queryDeviceByMacAddress.url(), body),
                               &api::recordData<DeviceInfo>);
}

QCoro::Task<PageResult<DeviceInfo>> DeviceApi::queryDevicePage(qint64 current, qint64 type, QString keyword,
                                                               QString merchant, qint64 productLine) {
    const Json body = {{"current", current},
                       {"size", kDevicePageSize},
                       {"productLine", productLine},
                       {"type", type},
                       {"merchant", framework::toStdString(merchant)},
                       {"keyword", framework::toStdString(keyword)}};
    return decoded<PageResult<DeviceInfo>>(dio(), dio()->post(Endpoints::queryDevicePage.url(), body),
                                           &devicePage);
}

QCoro::Task<QList<DeviceHistory>> DeviceApi::queryDeviceHistory(qint64 userId) {
    return decoded<QList<DeviceHistory>>(
        dio(), dio()->get(api::joinPath(Endpoints::queryDeviceHistory.url(), {userId})),
        &api::listData<DeviceHistory>);
}

QCoro::Task<DeviceMergeData> DeviceApi::queryDeviceMergeData(qint64 userId, qint64 startTime, qint64 endTime,
                                                             qint64 startTime7, qint64 endTime7,
                                                             qint64 startTime14, qint64 endTime14,
                                                             std::optional<qint64> deviceId,
                                                             std::optional<qint64> minTime,
                                                             std::optional<qint64> maxTime) {
    const Json body = {{"userId", userId},
                       {"current", 1},
                       {"size", kMergePageSize},
                       {"startTime", startTime},
                       {"endTime", endTime},
                       {"startTime7", startTime7},
                       {"endTime7", endTime7},
                       {"startTime14", startTime14},
                       {"endTime14", endTime14},
                       {"deviceId", deviceId ? Json(*deviceId) : Json()},
                       {"minTime", orOpen(minTime)},
                       {"maxTime", orOpen(maxTime)}};
    return mergeDataCall(dio(), dio()->post(Endpoints::queryDeviceMergeData.url(), body));
}

QCoro::Task<DeviceMergeData> readMergeDataInWorker(Json data) {
    return framework::runInWorker<DeviceMergeData>(
        [data = std::move(data)] { return DeviceMergeData::fromJson(data); });
}

QCoro::Task<DeviceMergeDetailData> DeviceApi::queryMergeDetailData(qint64 userId, qint64 deviceId,
                                                                   qint64 startTime, qint64 endTime) {
    const Json body = {{"userId", userId},
                       {"deviceId", deviceId},
                       {"startTime", startTime},
                       {"endTime", endTime},
                       {"minTime", -1},
                       {"maxTime", -1},
                       {"typeList", Json::array({1, 2, 3, 4, 5, 6, 7})}};
    return decoded<DeviceMergeDetailData>(
        dio(), dio()->post(Endpoints::queryDeviceMergeDataDetail.url(), body),
        &api::recordData<DeviceMergeDetailData>);
}

QCoro::Task<QString> DeviceApi::reportDeviceBattery(qint64 batteryLevel, qint64 id) {
    const Json body = {{"id", id}, {"batteryLevel", batteryLevel}};
    return decoded<QString>(dio(),
                            dio()->post(Endpoints::reportDeviceBattery.url(), QString::fromStdString(body.dump())),
                            &api::successData);
}

QCoro::Task<QString> DeviceApi::reportDeviceTransferTime(qint64 deviceId, qint64 userId, qint64 recordTime,
                                                         qint64 dataType) {
    const Json body = {
        {"userId", userId}, {"deviceId", deviceId}, {"recordTime", recordTime}, {"dataType", dataType}};
    return decoded<QString>(dio(), dio()->post(Endpoints::reportDeviceTransferTime.url(), body, uploadOptions()),
                            &api::successData);
}

namespace {

template <class T>
QCoro::Task<Json> postRecords(framework::DioClient& dio, const Endpoint& endpoint, const QList<T>& records,
                              qint64 deviceId) {
    return dio.post(api::joinPath(endpoint.url(), {deviceId}), recordListText(records), uploadOptions());
}

}  // namespace

QCoro::Task<QString> DeviceApi::reportDynamicHR(QList<DwdDeviceDynamicHeartData> records, qint64 deviceId) {
    return decoded<QString>(dio(), postRecords(*dio(), Endpoints::reportDynamicHR, records, deviceId),
                            &api::successData);
}

QCoro::Task<QString> DeviceApi::reportTotalStep(QList<DwdDeviceTotalStepData> records, qint64 deviceId) {
    return decoded<QString>(dio(), postRecords(*dio(), Endpoints::reportTotalStep, records, deviceId),
                            &api::successData);
}

QCoro::Task<QString> DeviceApi::reportSleep(QList<DwdDeviceSleepData> records, qint64 deviceId) {
    return decoded<QString>(dio(), postRecords(*dio(), Endpoints::reportSleep, records, deviceId),
                            &api::successData);
}

QCoro::Task<QString> DeviceApi::reportStepDetail(QList<DwdDeviceDetailStepData> records, qint64 deviceId) {
    return decoded<QString>(dio(), postRecords(*dio(), Endpoints::reportStepDetail, records, deviceId),
                            &api::successData);
}

QCoro::Task<QString> DeviceApi::reportTemperatureRecord(QList<DwdDeviceTemperatureData> records,
                                                        qint64 deviceId) {
    return decoded<QString>(dio(), postRecords(*dio(), Endpoints::reportTemperatureRecord, records, deviceId),
                            &api::successData);
}

QCoro::Task<QString> DeviceApi::reportHRV(QList<DwdDeviceHrvData> records, qint64 deviceId) {
    return decoded<QString>(dio(), postRecords(*dio(), Endpoints::reportHRV, records, deviceId),
                            &api::successData);
}

QCoro::Task<QString> DeviceApi::reportStaticHR(QList<DwdDeviceStaticHeartData> records, qint64 deviceId) {
    return decoded<QString>(dio(), postRecords(*dio(), Endpoints::reportStaticHR, records, deviceId),
                            &api::successData);
}

QCoro::Task<QString> DeviceApi::reportSpo2Record(QList<DwdDeviceSpo2Data> records, qint64 deviceId) {
    return decoded<QString>(dio(), postRecords(*dio(), Endpoints::reportSpo2Record, records, deviceId),
                            &api::successData);
}

QCoro::Task<std::optional<framework::AliyunOssCredentials>> DeviceApi::getOssToken() {
    return decoded<std::optional<framework::AliyunOssCredentials>>(
        dio(), dio()->post(Endpoints::getOssToken.url(), Json::object()), &ossCredentials);
}

}  // namespace qd::models
