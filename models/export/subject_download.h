#pragma once

#include "framework/core/record.h"
#include "models/devices/dwd_device_blood_pressure_data.h"
#include "models/devices/dwd_device_detail_step_data.h"
#include "models/devices/dwd_device_hrv_data.h"
#include "models/devices/dwd_device_sleep_data.h"
#include "models/devices/dwd_device_spo2_data.h"
#include "models/devices/dwd_device_static_heart_data.h"
#include "models/devices/dwd_device_temperature_data.h"
#include "models/user/user_quiz.h"
#include "models/user/user_summary.h"

#include <QList>
#include <QtGlobal>

#include <optional>

namespace qd::models {

// The body of the raw download of one subject's data over a range. `simple` is a hint for the
// backend that nothing sets; it is always written, as null when unset.
struct SubjectDownloadRequest {
    qint64 subjectId = 0;
    qint64 startTime = 0;
    qint64 endTime = 0;
    std::optional<qint64> simple;

    static const framework::RecordSchema<SubjectDownloadRequest>& schema();
};

// All data of one subject as the raw download holds it under "data". The questionnaire and form
// lists are required; a device list that is null or absent stays null. Every element must be an
// object.
struct SubjectDownloadVO {
    QList<UserQuiz> quizList;
    QList<UserSummary> summaryList;
    std::optional<QList<DwdDeviceStaticHeartData>> heartList;
    std::optional<QList<DwdDeviceSpo2Data>> bloodOxygenList;
    std::optional<QList<DwdDeviceHrvData>> hrvList;
    std::optional<QList<DwdDeviceSleepData>> sleepList;
    std::optional<QList<DwdDeviceDetailStepData>> stepList;
    std::optional<QList<DwdDeviceTemperatureData>> temperatureList;
    std::optional<QList<DwdDeviceBloodPressureData>> bloodPressureList;

    static const framework::RecordSchema<SubjectDownloadVO>& schema();
};

}  // namespace qd::models
