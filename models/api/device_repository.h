#pragma once

#include "models/api/wearable_records_fwd.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <qcoro/qcorotask.h>

#include <memory>

namespace qd::models {

class DeviceApi;

// The wearable record uploads as the record stores use them: each forwards to the device client
// and passes its answer or its failure on unchanged (the client has already recorded the failure;
// the stores keep the rows unreported and send them again later).
class DeviceRepository {
public:
    explicit DeviceRepository(std::shared_ptr<DeviceApi> api);

    QCoro::Task<QString> reportDynamicHR(QList<DwdDeviceDynamicHeartData> records, qint64 deviceId);
    QCoro::Task<QString> reportTotalStep(QList<DwdDeviceTotalStepData> records, qint64 deviceId);
    QCoro::Task<QString> reportSleep(QList<DwdDeviceSleepData> records, qint64 deviceId);
    QCoro::Task<QString> reportStepDetail(QList<DwdDeviceDetailStepData> records, qint64 deviceId);
    QCoro::Task<QString> reportTemperatureRecord(QList<DwdDeviceTemperatureData> records, qint64 deviceId);
    QCoro::Task<QString> reportHRV(QList<DwdDeviceHrvData> records, qint64 deviceId);
    QCoro::Task<QString> reportStaticHR(QList<DwdDeviceStaticHeartData> records, qint64 deviceId);
    QCoro::Task<QString> reportSpo2Record(QList<DwdDeviceSpo2Data> records, qint64 deviceId);

private:
    std::shared_ptr<DeviceApi> api_;
};

}  // namespace qd::models
