#include "client/data/research_api.h"

#include "client/models/ads_patient_page_query.h"
#include "client/models/dwd_scoring_manual.h"
#include "client/models/hospital_work_records.h"
#include "client/models/task_schedule_log.h"
#include "framework/config/config.h"
#include "framework/data/local/id_request.h"
#include "framework/models/user_data/user_task.h"
#include "models/hospital/ads_patient.h"
#include "models/hospital/ods_records.h"
#include "research/models/research_project.h"
#include "framework/config/endpoints.h"
#include "framework/models/paging/page_result.h"
#include "models/api/api_call.h"
#include "models/api/reply_shapes.h"
#include "models/research/user_quiz_detail.h"
#include "models/research/user_quiz_simple.h"
#include "models/research/user_report.h"
#include "models/research/user_subject.h"
#include "models/research/user_summary_simple.h"
#include "models/user/user_summary.h"
#include "research/models/task_schedule.h"

namespace qd::client {

using framework::Json;
using framework::PageResult;
using framework::Endpoints;
using framework::ResearchEndpoints;
using models::api::integerData;
using models::api::joinPath;
using models::api::listData;
using models::api::recordData;

namespace {

template <class T>
PageResult<T> pageOf(const Json& data) {
    return PageResult<T>::fromJson(data);
}

Json idList(const QList<qint64>& ids) {
    Json list = Json::array();
    for (qint64 id : ids) {
        list.push_back(id);
    }
    return list;
}

Json recordPageBody(qint64 current, qint64 size, qint64 groupId, const QList<qint64>& groupIds) {
    return Json{{"current", current}, {"size", size},           {"userId", -1},
                {"groupId", groupId}, {"groupIds", idList(groupIds)}, {"productLine", 1}};
}

Json spanBody(qint64 id, qint64 startTime, qint64 endTime, qint64 groupId) {
    return Json{{"id", id}, {"productLine", 1}, {"startTime", startTime}, {"endTime", endTime}, {"groupId", groupId}};
}

bool succeeded(const Json&) {
    return true;
}

template <class T>
QCoro::Task<std::optional<T>> recordOrNone(std::shared_ptr<framework::DioClient> dio, QCoro::Task<Json> reply) {
    return models::api_support::decodedOrNone<T>(std::move(dio), std::move(reply),
                                                 [](const Json& data) { return framework::fromJson<T>(data); });
}

// Texts typed by the user go into the path as their own segment; an empty one would drop the
// segment and ask for another resource.
QString withText(const QString& url, const QString& text) {
    if (text.isEmpty()) {
        throw framework::Error(QStringLiteral("an empty text is not a valid path argument"));
    }
    return joinPath(url, {text});
}

template <class T>
Json bodyOf(const T& record) {
    return framework::toJson(record);
}

}  // namespace

QCoro::Task<PageResult<models::UserReport>> ResearchApi::querySubjectReportPage(qint64 current, qint64 groupId) {
    const Json body = {{"current", current}, {"size", 12}, {"userId", -1}, {"groupId", groupId}, {"productLine", 1}};
    return decoded<PageResult<models::UserReport>>(
        dio(), dio()->post(ResearchEndpoints::querySubjectReportPage.url(), body), &pageOf<models::UserReport>);
}

QCoro::Task<PageResult<models::UserSummarySimple>> ResearchApi::querySubjectSummaryPage(qint64 current, qint64 size,
                                                                                       qint64 groupId,
                                                                                       QList<qint64> groupIds) {
    return decoded<PageResult<models::UserSummarySimple>>(
        dio(),
        dio()->post(ResearchEndpoints::querySubjectSummaryPage.url(), recordPageBody(current, size, groupId, groupIds)),
        &pageOf<models::UserSummarySimple>);
}

QCoro::Task<PageResult<models::UserQuizSimple>> ResearchApi::querySubjectQuizPage(qint64 current, qint64 size,
                                                                                 qint64 groupId,
                                                                                 QList<qint64> groupIds) {
    return decoded<PageResult<models::UserQuizSimple>>(
        dio(), dio()->post(ResearchEndpoints::querySubjectQuizPage.url(), recordPageBody(current, size, groupId, groupIds)),
        &pageOf<models::UserQuizSimple>);
}

QCoro::Task<QList<models::UserSummary>> ResearchApi::queryUserSummaryDetailList(qint64 id, qint64 startTime,
                                                                               qint64 endTime, qint64 groupId) {
    return decoded<QList<models::UserSummary>>(
        dio(),
        dio()->post(ResearchEndpoints::querySubjectSummaryDetailList.url(), spanBody(id, startTime, endTime, groupId)),
        &listData<models::UserSummary>);
}

QCoro::Task<models::UserQuizDetail> ResearchApi::queryUserQuizDetailList(qint64 id, qint64 startTime, qint64 endTime,
                                                                         qint64 groupId) {
    return decoded<models::UserQuizDetail>(
        dio(), dio()->post(ResearchEndpoints::querySubjectQuizDetailList.url(), spanBody(id, startTime, endTime, groupId)),
        &recordData<models::UserQuizDetail>);
}

QCoro::Task<PageResult<research::TaskSchedule>> ResearchApi::queryTaskSchedulePage(qint64 current, qint64 groupId,
                                                                                  qint64 navType, qint64 parentId) {
    const Json body = {{"current", current}, {"size", 12},         {"groupId", groupId},
                       {"parentId", parentId}, {"navType", navType}, {"productLine", 1}};
    return decoded<PageResult<research::TaskSchedule>>(
        dio(), dio()->post(ResearchEndpoints::queryTaskSchedulePage.url(), body), &pageOf<research::TaskSchedule>);
}

QCoro::Task<bool> ResearchApi::taskScheduleStatusChange(qint64 id, qint64 status) {
    return decoded<bool>(
        dio(), dio()->post(joinPath(ResearchEndpoints::taskScheduleStatusChange.url(), {id}), Json{{"status", status}}),
        &succeeded);
}

QCoro::Task<QList<TaskScheduleLog>> ResearchApi::runTaskScheduleTest(qint64 id) {
    return decoded<QList<TaskScheduleLog>>(
        dio(), dio()->post(joinPath(ResearchEndpoints::runTaskScheduleTest.url(), {id}), Json::object()),
        &listData<TaskScheduleLog>);
}

QCoro::Task<models::UserSubject> ResearchApi::updateAssistantId(qint64 subjectId, qint64 newAssistantId) {
    const Json body = {{"subjectId", subjectId}, {"newAssistantId", newAssistantId}};
    return decoded<models::UserSubject>(dio(), dio()->post(ResearchEndpoints::updateAssistantId.url(), body),
                                        &recordData<models::UserSubject>);
}

QCoro::Task<models::UserSubject> ResearchApi::updateResearchId(qint64 subjectId, qint64 newResearchId) {
    const Json body = {{"subjectId", subjectId}, {"newResearchId", newResearchId}};
    return decoded<models::UserSubject>(dio(), dio()->post(ResearchEndpoints::updateResearchId.url(), body),
                                        &recordData<models::UserSubject>);
}

// --- Inquiries and scorings ------------------------------------------------------------------------

QCoro::Task<qint64> ResearchApi::recordInquirySave(DwdRecordInquiryRequest request) {
    return decoded<qint64>(dio(), dio()->post(Endpoints::recordInquirySave.url(), bodyOf(request)), &integerData);
}

QCoro::Task<PageResult<DwdRecordInquiry>> ResearchApi::recordInquiryPage(DwdRecordInquiryQuery query) {
    return decoded<PageResult<DwdRecordInquiry>>(
        dio(), dio()->post(Endpoints::recordInquiryPage.url(), bodyOf(query)), &pageOf<DwdRecordInquiry>);
}

QCoro::Task<PageResult<DwdRecordInquiry>> ResearchApi::recordDialogPage(qint64 current) {
    return decoded<PageResult<DwdRecordInquiry>>(
        dio(), dio()->post(Endpoints::recordInquiryPage.url(), Json{{"current", current}, {"size", 20}}),
        &pageOf<DwdRecordInquiry>);
}

QCoro::Task<qint64> ResearchApi::recordInquiryUpdate(DwdRecordInquiryUpdateRequest request) {
    return decoded<qint64>(dio(), dio()->post(Endpoints::recordInquiryUpdate.url(), bodyOf(request)), &integerData);
}

QCoro::Task<qint64> ResearchApi::recordInquiryDelete(framework::IdRequest request) {
    return decoded<qint64>(dio(), dio()->post(Endpoints::recordInquiryDelete.url(), Json{{"id", request.id}}),
                           &integerData);
}

QCoro::Task<DwdScoringManual> ResearchApi::recordScoring(DwdManualUpdateRequest request) {
    return decoded<DwdScoringManual>(dio(), dio()->post(Endpoints::recordScoring.url(), bodyOf(request)),
                                     &recordData<DwdScoringManual>);
}

QCoro::Task<QList<DwdScoringManual>> ResearchApi::recordScoringList(DwdScoringListRequest request) {
    return decoded<QList<DwdScoringManual>>(dio(), dio()->post(Endpoints::recordScoringList.url(), bodyOf(request)),
                                            &listData<DwdScoringManual>);
}

QCoro::Task<QList<DwdScoringManualSimple>> ResearchApi::recordScoringListSimple(DwdScoringListRequest request) {
    return decoded<QList<DwdScoringManualSimple>>(
        dio(), dio()->post(Endpoints::recordScoringListSimple.url(), bodyOf(request)),
        &listData<DwdScoringManualSimple>);
}

QCoro::Task<QList<DwdScoringAutomatic>> ResearchApi::autoScoringList(DwdScoringListRequest request) {
    return decoded<QList<DwdScoringAutomatic>>(dio(), dio()->post(Endpoints::autoScoringList.url(), bodyOf(request)),
                                               &listData<DwdScoringAutomatic>);
}

QCoro::Task<qint64> ResearchApi::scoringManualDelete(framework::IdRequest request) {
    return decoded<qint64>(dio(), dio()->post(Endpoints::scoringManualDelete.url(), Json{{"id", request.id}}),
                           &integerData);
}

// --- Patients and admissions ------------------------------------------------------------------------

QCoro::Task<PageResult<models::AdsPatientInfo>> ResearchApi::queryPatientPage(AdsPatientPageQuery query) {
    return decoded<PageResult<models::AdsPatientInfo>>(
        dio(), dio()->post(Endpoints::patientPage.url(), bodyOf(query)), &pageOf<models::AdsPatientInfo>);
}

QCoro::Task<models::AdsPatientDetail> ResearchApi::patientDetail(QString empi, qint64 admissionId) {
    const QString url = joinPath(withText(Endpoints::patientDetail.url(), empi), {admissionId});
    return decoded<models::AdsPatientDetail>(dio(), dio()->get(url), &recordData<models::AdsPatientDetail>);
}

QCoro::Task<models::AdsPatientInfo> ResearchApi::patientRating(QString empi, qint64 rating) {
    const QString url = joinPath(withText(Endpoints::patientRating.url(), empi), {rating});
    return decoded<models::AdsPatientInfo>(dio(), dio()->get(url), &recordData<models::AdsPatientInfo>);
}

QCoro::Task<qint64> ResearchApi::updatePatientCode(qint64 id, QString code) {
    return decoded<qint64>(dio(),
                           dio()->post(Endpoints::updatePatientCode.url(),
                                       Json{{"id", id}, {"code", framework::toStdString(code)}}),
                           &integerData);
}

QCoro::Task<QueryAdmissionRecord> ResearchApi::queryAdmissionRecord(QString medicalRecordId) {
    const QString url = withText(Endpoints::queryAdmissionRecord.url(), medicalRecordId);
    return decoded<QueryAdmissionRecord>(dio(), dio()->get(url), &recordData<QueryAdmissionRecord>);
}

QCoro::Task<PageResult<models::OdsPatientAdmission>> ResearchApi::queryAdmissionPage(qint64 current, QString keyword,
                                                                                    QString keyId, bool scoringTask,
                                                                                    bool dialogTask,
                                                                                    bool excludeReceived) {
    const Json body = {{"current", current},
                       {"size", 20},
                       {"scoringTask", scoringTask},
                       {"dialogTask", dialogTask},
                       {"excludeReceived", excludeReceived},
                       {"keyword", framework::toStdString(keyword)},
                       {"keyId", framework::toStdString(keyId)}};
    return decoded<PageResult<models::OdsPatientAdmission>>(
        dio(), dio()->post(ResearchEndpoints::queryAdmissionPage.url(), body), &pageOf<models::OdsPatientAdmission>);
}

QCoro::Task<QList<models::OdsPatientAdmission>> ResearchApi::randomAdmissionPage(QString keyword) {
    const Json body = {{"keyword", framework::toStdString(keyword)}, {"count", 50}};
    return decoded<QList<models::OdsPatientAdmission>>(
        dio(), dio()->post(ResearchEndpoints::randomAdmissionList.url(), body), &listData<models::OdsPatientAdmission>);
}

// --- Subjects, push plans and figures ---------------------------------------------------------------

QCoro::Task<qint64> ResearchApi::refreshSubjectActivity(qint64 id) {
    return decoded<qint64>(dio(), dio()->post(ResearchEndpoints::refreshSubjectActivity.url(), Json{{"id", id}}),
                           &integerData);
}

QCoro::Task<std::optional<research::TaskScheduleQueryRes>> ResearchApi::queryTaskSchedule(qint64 groupId,
                                                                                         qint64 jsonId,
                                                                                         qint64 nodeId) {
    const Json body = {{"productLine", 1}, {"groupId", groupId}, {"jsonId", jsonId}, {"nodeId", nodeId}};
    return recordOrNone<research::TaskScheduleQueryRes>(dio(),
                                                        dio()->post(ResearchEndpoints::queryTaskSchedule.url(), body));
}

QCoro::Task<std::optional<research::TaskSchedule>> ResearchApi::getTaskSchedule(qint64 id) {
    return recordOrNone<research::TaskSchedule>(
        dio(), dio()->post(joinPath(Endpoints::getTaskSchedule.url(), {qint64(1), id}), Json::object()));
}

QCoro::Task<bool> ResearchApi::taskScheduleCreate(QString body) {
    return decoded<bool>(dio(), dio()->post(ResearchEndpoints::taskScheduleCreate.url(), std::move(body)),
                         &succeeded);
}

QCoro::Task<bool> ResearchApi::taskScheduleUpdate(QString body) {
    return decoded<bool>(dio(), dio()->post(ResearchEndpoints::taskScheduleUpdate.url(), std::move(body)),
                         &succeeded);
}

QCoro::Task<PageResult<framework::UserTask>> ResearchApi::queryTaskPageByGroup(qint64 current, qint64 groupId,
                                                                              qint64 endTime, qint64 startTime) {
    const Json body = {{"userId", -1},       {"productLine", 1},        {"groupId", groupId}, {"current", current},
                       {"size", 20},         {"startTime", startTime}, {"endTime", endTime}};
    return decoded<PageResult<framework::UserTask>>(
        dio(), dio()->post(ResearchEndpoints::queryResearchTaskPage.url(), body), &pageOf<framework::UserTask>);
}

QCoro::Task<research::ResearchStatistic> ResearchApi::researchStatistic() {
    const QString url =
        joinPath(ResearchEndpoints::researchStatistic.url(), {qint64(framework::Config::languageType)});
    return decoded<research::ResearchStatistic>(dio(), dio()->get(url), &recordData<research::ResearchStatistic>);
}

}  // namespace qd::client
