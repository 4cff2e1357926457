#pragma once

#include "framework/data/api/base_api.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

namespace qd::models {

struct MetadataRequest;
struct DevicesHealthExportRequest;
struct OraPatientsExportRequest;
struct UserDataRequest;
struct GroupDataRequest;
struct DeviceHealthMetadataVO;
struct PatientMetadataVO;
struct FormMetadata;
struct QuizMetadata;
struct DevicesHealthExportVO;
struct OraPatientsExportVO;
struct UserSummary;
struct UserQuiz;

// The wide-table export of research data: the metadata of forms, questionnaires, device and
// hospital data types, then the table rows of subjects or patients over a range. Every reply is a
// list of records; every failure is recorded with onError and thrown on unchanged.
class ExportApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;

    // Sent without a body.
    QCoro::Task<QList<DeviceHealthMetadataVO>> queryDeviceHealthMetadata();
    // Sent without a body. The application log notes the number of entries of the reply, never the
    // patient data itself.
    QCoro::Task<QList<PatientMetadataVO>> queryOraPatientMetadata();
    QCoro::Task<QList<FormMetadata>> queryFormMetadataList(MetadataRequest request);
    QCoro::Task<QList<QuizMetadata>> queryQuizMetadataList(MetadataRequest request);
    QCoro::Task<QList<DevicesHealthExportVO>> queryMultiDeviceHealthTableRows(DevicesHealthExportRequest request);
    // Logged like queryOraPatientMetadata: the number of entries only.
    QCoro::Task<QList<OraPatientsExportVO>> queryOraPatientsTableRows(OraPatientsExportRequest request);
    QCoro::Task<QList<UserSummary>> queryUserFormList(UserDataRequest request);
    QCoro::Task<QList<UserQuiz>> queryUserQuizList(UserDataRequest request);
    QCoro::Task<QList<UserSummary>> queryGroupFormList(GroupDataRequest request);
    QCoro::Task<QList<UserQuiz>> queryGroupQuizList(GroupDataRequest request);
};

}  // namespace qd::models
