#include "widgets/api/hospital_api.h"

#include "framework/config/endpoints.h"
#include "framework/core/clock.h"
#include "framework/models/paging/page_result.h"
#include "models/api/api_call.h"
#include "models/api/reply_shapes.h"
#include "models/clinical/user_profile.h"
#include "models/hospital/ostrel/ora_dept.h"
#include "models/hospital/ostrel/ora_out_patient_record.h"
#include "models/hospital/ostrel/ora_patient_admission.h"
#include "models/hospital/ostrel/ora_patient_diagnosis.h"
#include "models/hospital/ostrel/ora_patient_discharge.h"
#include "models/hospital/ostrel/ora_patient_exam.h"
#include "models/hospital/ostrel/ora_patient_order.h"
#include "models/hospital/ostrel/ora_patient_process.h"
#include "models/hospital/ostrel/ora_patient_profile.h"
#include "models/hospital/ostrel/ora_patient_test.h"
#include "models/hospital/ostrel/ora_patient_visit.h"

#include <QDateTime>

namespace qd::widgets {

using framework::Endpoint;
using framework::Endpoints;
using framework::HospitalEndpoints;
using framework::Json;
using framework::PageResult;
using framework::toStdString;
using namespace models;

namespace {

Json optionalMs(const HospitalApi::OptionalMs& ms) {
    return ms ? Json(*ms) : Json(nullptr);
}

template <class T>
QCoro::Task<T> postFor(const std::shared_ptr<framework::DioClient>& dio, const Endpoint& endpoint, const Json& body) {
    return api_support::decodedBy<T>(dio, dio->post(endpoint.url(), body),
                                     [](const Json& data) { return api_support::recordOf<T>(data); });
}

template <class T>
QCoro::Task<QList<T>> patientList(const std::shared_ptr<framework::DioClient>& dio, const Endpoint& endpoint,
                                  const QString& patIdNo, const QString& patIndex,
                                  const HospitalApi::OptionalMs& startTime, const HospitalApi::OptionalMs& endTime) {
    const Json body = {{"patIdNo", toStdString(patIdNo)},
                       {"patIndex", toStdString(patIndex)},
                       {"startTime", optionalMs(startTime)},
                       {"endTime", optionalMs(endTime)}};
    return api_support::decodedBy<QList<T>>(dio, dio->post(endpoint.url(), body), &api::listData<T>);
}

// The reply is read inside the handler, so a path argument refused by joinPath ("." or "..") is
// recorded and thrown like any other failure.
template <class T>
QCoro::Task<T> getById(std::shared_ptr<framework::DioClient> dio, const Endpoint& endpoint, api::PathArg id) {
    std::exception_ptr failure;
    try {
        const QString url = api::joinPath(endpoint.url(), {id});
        const Json body = co_await dio->get(url);
        co_return api_support::recordOf<T>(api_support::dataMember(body));
    } catch (...) {
        failure = std::current_exception();
    }
    framework::BaseAPI::recordError(api_support::appLogOf(*dio), failure);
    std::rethrow_exception(failure);
}

}  // namespace

HospitalApi::HospitalApi(std::shared_ptr<framework::DioClient> dio, framework::Clock& clock)
    : BaseAPI(std::move(dio)), clock_(clock) {}

// The nine per-patient lists differ only in their path and element type.
#define QD_PATIENT_LIST(operation, Element)                                                              \
    QCoro::Task<QList<Element>> HospitalApi::operation(QString patIdNo, QString patIndex, OptionalMs startTime, \
                                                       OptionalMs endTime) {                              \
        return patientList<Element>(dio(), Endpoints::operation, patIdNo, patIndex, startTime, endTime);   \
    }

QD_PATIENT_LIST(queryOraPatientVisitsSimple, OraPatientVisit)
QD_PATIENT_LIST(queryOraPatientDiagnosesSimple, OraPatientDiagnosis)
QD_PATIENT_LIST(queryOraPatientOrdersSimple, OraPatientOrder)
QD_PATIENT_LIST(queryOraOutPatientRecordsSimple, OraOutPatientRecord)
QD_PATIENT_LIST(queryOraPatientAdmissionsSimple, OraPatientAdmission)
QD_PATIENT_LIST(queryOraPatientDischargesSimple, OraPatientDischarge)
QD_PATIENT_LIST(queryOraPatientProcessesSimple, OraPatientProcess)
QD_PATIENT_LIST(queryOraPatientExamsSimple, OraPatientExam)
QD_PATIENT_LIST(queryOraPatientTestsSimple, OraPatientTest)

#undef QD_PATIENT_LIST

QCoro::Task<QString> HospitalApi::queryOraPatientTestDetail(QString testId) {
    if (testId.isEmpty() || testId == u"-1") {
        co_return QString();
    }
    std::exception_ptr failure;
    try {
        const QString url = api::joinPath(HospitalEndpoints::queryOraPatientTestDetail.url(), {testId});
        const Json body = co_await dio()->get(url);
        co_return api::textData(api_support::dataMember(body));
    } catch (...) {
        failure = std::current_exception();
    }
    onError(failure);
    std::rethrow_exception(failure);
}

QCoro::Task<OraPatientProcess> HospitalApi::queryOraPatientProcess(qint64 id) {
    return getById<OraPatientProcess>(dio(), HospitalEndpoints::queryOraPatientProcess, id);
}

QCoro::Task<OraPatientDischarge> HospitalApi::queryOraPatientDischarge(qint64 id) {
    return getById<OraPatientDischarge>(dio(), HospitalEndpoints::queryOraPatientDischarge, id);
}

QCoro::Task<OraPatientAdmission> HospitalApi::queryOraPatientAdmission(qint64 id) {
    return getById<OraPatientAdmission>(dio(), HospitalEndpoints::queryOraPatientAdmission, id);
}

QCoro::Task<OraOutPatientRecord> HospitalApi::queryOutPatientRecord(QString id) {
    return getById<OraOutPatientRecord>(dio(), HospitalEndpoints::queryOutPatientRecord, std::move(id));
}

QCoro::Task<OraPatientProfile> HospitalApi::queryOraPatientProfile(qint64 clinicalId) {
    return getById<OraPatientProfile>(dio(), Endpoints::queryOraPatientProfile, clinicalId);
}

QCoro::Task<QList<OraDept>> HospitalApi::queryDeptListByType(qint64 type) {
    return api_support::decodedBy<QList<OraDept>>(
        dio(), dio()->get(api::joinPath(HospitalEndpoints::queryDeptListByType.url(), {type})), &api::listData<OraDept>);
}

QCoro::Task<OraPatientProfile> HospitalApi::queryOraPatientProfileSimple(QString patIdNo, QString patIndex,
                                                                        OptionalMs startTime, OptionalMs endTime) {
    const Json body = {{"patIdNo", toStdString(patIdNo)},
                       {"patIndex", toStdString(patIndex)},
                       {"visitNo", ""},
                       {"startTime", optionalMs(startTime)},
                       {"endTime", optionalMs(endTime)}};
    return postFor<OraPatientProfile>(dio(), Endpoints::queryOraPatientProfileSimple, body);
}

QCoro::Task<UserProfile> HospitalApi::switchCreateUserProfile(QString patIdNo, QString patIndex) {
    const Json body = {{"patIdNo", toStdString(patIdNo)}, {"patIndex", toStdString(patIndex)}, {"visitNo", ""}};
    return postFor<UserProfile>(dio(), HospitalEndpoints::switchCreateUserProfile, body);
}

QCoro::Task<PageResult<OraPatientProfile>> HospitalApi::queryOraPatientPage(qint64 current, qint64 size,
                                                                            QString deptCode, QString isInhosp,
                                                                            QString keyword) {
    Json body = {{"current", current},
                 {"size", size},
                 {"deptCode", toStdString(deptCode)},
                 {"isInhosp", toStdString(isInhosp)},
                 {"isSelectDiagnosis", true},
                 {"isSelectAiData", false}};
    if (!keyword.isEmpty()) {
        body["keyword"] = toStdString(keyword);
    }
    return api_support::decodedBy<PageResult<OraPatientProfile>>(
        dio(), dio()->post(Endpoints::queryOraPatientPage.url(), body),
        [](const Json& data) { return PageResult<OraPatientProfile>::fromJson(data); });
}

std::pair<qint64, qint64> HospitalApi::outPatientRange(OptionalMs startTime, OptionalMs endTime) const {
    if (!startTime) {
        // Calendar arithmetic rolls over: 29 February a year back is 1 March, the day after
        // 31 December is 1 January.
        const QDate today = clock_.now().date();
        const QDate yearBack = QDate(today.year() - 1, today.month(), 1).addDays(today.day() - 1);
        const QDate tomorrow = today.addDays(1);
        return {QDateTime(yearBack, QTime(0, 0)).toMSecsSinceEpoch(),
                QDateTime(tomorrow, QTime(23, 59, 59)).toMSecsSinceEpoch()};
    }
    return {*startTime, endTime ? *endTime : clock_.nowMs()};
}

QCoro::Task<PageResult<OraPatientVisit>> HospitalApi::queryOutPatientPage(qint64 current, qint64 size,
                                                                          QString deptCode, QString keyword,
                                                                          OptionalMs startTime, OptionalMs endTime) {
    const auto [start, end] = outPatientRange(startTime, endTime);
    Json body = {{"current", current}, {"size", size}, {"visitType", 2}, {"deptCode", toStdString(deptCode)}};
    if (!keyword.isEmpty()) {
        body["keyword"] = toStdString(keyword);
    }
    body["startTime"] = start;
    body["endTime"] = end;
    return api_support::decodedBy<PageResult<OraPatientVisit>>(
        dio(), dio()->post(Endpoints::queryOutPatientPage.url(), body),
        [](const Json& data) { return PageResult<OraPatientVisit>::fromJson(data); });
}

}  // namespace qd::widgets
