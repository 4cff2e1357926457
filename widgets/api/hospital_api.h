#pragma once

#include "framework/data/api/base_api.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qd::framework {
class Clock;
template <class T>
struct PageResult;
}  // namespace qd::framework

namespace qd::models {
struct OraDept;
struct OraOutPatientRecord;
struct OraPatientAdmission;
struct OraPatientDiagnosis;
struct OraPatientDischarge;
struct OraPatientExam;
struct OraPatientOrder;
struct OraPatientProcess;
struct OraPatientProfile;
struct OraPatientTest;
struct OraPatientVisit;
struct UserProfile;
}  // namespace qd::models

namespace qd::widgets {

// The hospital information system's patient records kept by the backend: nine record lists of one
// patient over a time range, single records, profiles, the inpatient and outpatient pages, the
// department lists and the switch to the clinical user record. Every call is one request; a failure
// is recorded with onError and thrown on unchanged. Nothing of a record reaches a log.
class HospitalApi : public framework::BaseAPI {
public:
    using OptionalMs = std::optional<qint64>;

    // `clock` gives "today" for the outpatient page's default range; it must outlive the client.
    HospitalApi(std::shared_ptr<framework::DioClient> dio, framework::Clock& clock);

    // Per-patient lists: {patIdNo, patIndex, startTime, endTime}, an absent time sent as null.
    QCoro::Task<QList<models::OraPatientVisit>> queryOraPatientVisitsSimple(QString patIdNo, QString patIndex,
                                                                            OptionalMs startTime = {},
                                                                            OptionalMs endTime = {});
    QCoro::Task<QList<models::OraPatientDiagnosis>> queryOraPatientDiagnosesSimple(QString patIdNo, QString patIndex,
                                                                                   OptionalMs startTime = {},
                                                                                   OptionalMs endTime = {});
    QCoro::Task<QList<models::OraPatientOrder>> queryOraPatientOrdersSimple(QString patIdNo, QString patIndex,
                                                                            OptionalMs startTime = {},
                                                                            OptionalMs endTime = {});
    QCoro::Task<QList<models::OraOutPatientRecord>> queryOraOutPatientRecordsSimple(QString patIdNo, QString patIndex,
                                                                                    OptionalMs startTime = {},
                                                                                    OptionalMs endTime = {});
    QCoro::Task<QList<models::OraPatientAdmission>> queryOraPatientAdmissionsSimple(QString patIdNo, QString patIndex,
                                                                                    OptionalMs startTime = {},
                                                                                    OptionalMs endTime = {});
    QCoro::Task<QList<models::OraPatientDischarge>> queryOraPatientDischargesSimple(QString patIdNo, QString patIndex,
                                                                                    OptionalMs startTime = {},
                                                                                    OptionalMs endTime = {});
    QCoro::Task<QList<models::OraPatientProcess>> queryOraPatientProcessesSimple(QString patIdNo, QString patIndex,
                                                                                 OptionalMs startTime = {},
                                                                                 OptionalMs endTime = {});
    QCoro::Task<QList<models::OraPatientExam>> queryOraPatientExamsSimple(QString patIdNo, QString patIndex,
                                                                          OptionalMs startTime = {},
                                                                          OptionalMs endTime = {});
    QCoro::Task<QList<models::OraPatientTest>> queryOraPatientTestsSimple(QString patIdNo, QString patIndex,
                                                                          OptionalMs startTime = {},
                                                                          OptionalMs endTime = {});

    // The test's detail text. An empty id or "-1" answers "" at once without a request; any other id
    // is sent as one percent-encoded path segment.
    QCoro::Task<QString> queryOraPatientTestDetail(QString testId);
    QCoro::Task<models::OraPatientProcess> queryOraPatientProcess(qint64 id);
    QCoro::Task<models::OraPatientDischarge> queryOraPatientDischarge(qint64 id);
    QCoro::Task<models::OraPatientAdmission> queryOraPatientAdmission(qint64 id);
    // The id as the caller holds it, sent as one percent-encoded path segment.
    QCoro::Task<models::OraOutPatientRecord> queryOutPatientRecord(QString id);
    QCoro::Task<models::OraPatientProfile> queryOraPatientProfile(qint64 clinicalId);
    // 1: inpatient wards, 2: outpatient departments.
    QCoro::Task<QList<models::OraDept>> queryDeptListByType(qint64 type);

    QCoro::Task<models::OraPatientProfile> queryOraPatientProfileSimple(QString patIdNo, QString patIndex,
                                                                        OptionalMs startTime = {},
                                                                        OptionalMs endTime = {});
    // The clinical user record the backend finds or creates for this patient; its id is the
    // patient's clinical id.
    QCoro::Task<models::UserProfile> switchCreateUserProfile(QString patIdNo, QString patIndex);

    // Inpatients; `keyword` is sent only when not empty.
    QCoro::Task<framework::PageResult<models::OraPatientProfile>> queryOraPatientPage(qint64 current, qint64 size,
                                                                                      QString deptCode,
                                                                                      QString isInhosp,
                                                                                      QString keyword);
    // Outpatient visits. Without `startTime` the range is one year back (local midnight) to the last
    // second of tomorrow, whatever `endTime` says; with a start but no end the end is now.
    QCoro::Task<framework::PageResult<models::OraPatientVisit>> queryOutPatientPage(qint64 current, qint64 size,
                                                                                    QString deptCode, QString keyword,
                                                                                    OptionalMs startTime = {},
                                                                                    OptionalMs endTime = {});

    // The range queryOutPatientPage sends for the given times, as [startTime, endTime].
    std::pair<qint64, qint64> outPatientRange(OptionalMs startTime, OptionalMs endTime) const;

private:
    framework::Clock& clock_;
};

}  // namespace qd::widgets
