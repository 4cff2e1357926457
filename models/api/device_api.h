#pragma once

#include "framework/data/api/base_api.h"

#include "models/api/wearable_records_fwd.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qd::framework {
struct AliyunOssCredentials;
template <class T>
struct PageResult;
}  // namespace qd::framework

namespace qd::models {

struct DeviceInfo;
struct DeviceHistory;
struct DeviceMergeData;
struct DeviceMergeDetailData;

// The backend's wearable devices: device records, merged statistics of a subject's wearable data,
// the battery, transfer-time and record reports, and the object-store credentials of raw files.
// Every call records a failure with onError and throws it on unchanged.
class DeviceApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;

    // The device JSON text is posted as it is.
    QCoro::Task<DeviceInfo> addDeviceInfo(QString deviceJson);
    QCoro::Task<DeviceInfo> updateDeviceInfo(QString deviceJson);
    // `id`: the device record's id.
    QCoro::Task<DeviceInfo> resetDevice(qint64 id);
    QCoro::Task<DeviceInfo> queryDeviceInfo(qint64 id);
    QCoro::Task<DeviceInfo> queryDeviceByMacAddress(QString macAddress, QString merchant, qint64 product,
                                                    qint64 type);
    // 16 devices a page.
    QCoro::Task<framework::PageResult<DeviceInfo>> queryDevicePage(qint64 current, qint64 type,
                                                                   QString keyword = {}, QString merchant = {},
                                                                   qint64 productLine = 1);
    QCoro::Task<QList<DeviceHistory>> queryDeviceHistory(qint64 userId);

    // Page 1 of 10000 entries over the day and the 7- and 14-day windows; an absent wearing period
    // is sent as -1. The records are read on a worker (readMergeDataInWorker).
    QCoro::Task<DeviceMergeData> queryDeviceMergeData(qint64 userId, qint64 startTime, qint64 endTime,
                                                      qint64 startTime7, qint64 endTime7, qint64 startTime14,
                                                      qint64 endTime14, std::optional<qint64> deviceId,
                                                      std::optional<qint64> minTime = std::nullopt,
                                                      std::optional<qint64> maxTime = std::nullopt);
    // All seven data types.
    QCoro::Task<DeviceMergeDetailData> queryMergeDetailData(qint64 userId, qint64 deviceId, qint64 startTime,
                                                            qint64 endTime);

    // Each answers "Success" once the backend has taken the report.
    QCoro::Task<QString> reportDeviceBattery(qint64 batteryLevel, qint64 id);
    QCoro::Task<QString> reportDeviceTransferTime(qint64 deviceId, qint64 userId, qint64 recordTime,
                                                  qint64 dataType);
    // The record lists go to the endpoint followed by the device record's id (not the Bluetooth
    // address), as one JSON text, under 120 s send and receive time-outs.
    QCoro::Task<QString> reportDynamicHR(QList<DwdDeviceDynamicHeartData> records, qint64 deviceId);
    QCoro::Task<QString> reportTotalStep(QList<DwdDeviceTotalStepData> records, qint64 deviceId);
    QCoro::Task<QString> reportSleep(QList<DwdDeviceSleepData> records, qint64 deviceId);
    QCoro::Task<QString> reportStepDetail(QList<DwdDeviceDetailStepData> records, qint64 deviceId);
    QCoro::Task<QString> reportTemperatureRecord(QList<DwdDeviceTemperatureData> records, qint64 deviceId);
    QCoro::Task<QString> reportHRV(QList<DwdDeviceHrvData> records, qint64 deviceId);
    QCoro::Task<QString> reportStaticHR(QList<DwdDeviceStaticHeartData> records, qint64 deviceId);
    QCoro::Task<QString> reportSpo2Record(QList<DwdDeviceSpo2Data> records, qint64 deviceId);

    // None when the reply carries no data; "data" is a JSON text of the credentials.
    QCoro::Task<std::optional<framework::AliyunOssCredentials>> getOssToken();
};

// Reads merged device data on a worker thread: a reply of 10000 entries a page runs to tens of
// megabytes, too long to read on the UI thread. Throws what DeviceMergeData::fromJson throws.
QCoro::Task<DeviceMergeData> readMergeDataInWorker(framework::Json data);

}  // namespace qd::models
