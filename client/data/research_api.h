#pragma once

#include "framework/data/api/base_api.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

#include <qcoro/qcorotask.h>

namespace qd::framework {
template <class T>
struct PageResult;
}

namespace qd::framework {
struct IdRequest;
struct UserTask;
}  // namespace qd::framework

namespace qd::models {
struct AdsPatientDetail;
struct AdsPatientInfo;
struct OdsPatientAdmission;
struct UserQuizDetail;
struct UserQuizSimple;
struct UserReport;
struct UserSubject;
struct UserSummary;
struct UserSummarySimple;
}  // namespace qd::models

namespace qd::research {
struct ResearchStatistic;
struct TaskSchedule;
struct TaskScheduleQueryRes;
}  // namespace qd::research

namespace qd::client {

struct AdsPatientPageQuery;
struct DwdManualUpdateRequest;
struct DwdRecordInquiry;
struct DwdRecordInquiryQuery;
struct DwdRecordInquiryRequest;
struct DwdRecordInquiryUpdateRequest;
struct DwdScoringAutomatic;
struct DwdScoringListRequest;
struct DwdScoringManual;
struct DwdScoringManualSimple;
struct QueryAdmissionRecord;
struct TaskScheduleLog;

// The REST client of the research workbench's pages: a group's subject records page by page, one
// resource's records over a span, push schedules (page, switch, test run) and the subject's
// researcher and assistant. "userId" -1 asks for every subject, "productLine" 1 is research.
class ResearchApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;

    // Pages of 12.
    QCoro::Task<framework::PageResult<models::UserReport>> querySubjectReportPage(qint64 current, qint64 groupId);
    QCoro::Task<framework::PageResult<models::UserSummarySimple>> querySubjectSummaryPage(
        qint64 current, qint64 size, qint64 groupId = -1, QList<qint64> groupIds = {});
    QCoro::Task<framework::PageResult<models::UserQuizSimple>> querySubjectQuizPage(qint64 current, qint64 size,
                                                                                  qint64 groupId = -1,
                                                                                  QList<qint64> groupIds = {});
    QCoro::Task<QList<models::UserSummary>> queryUserSummaryDetailList(qint64 id, qint64 startTime, qint64 endTime,
                                                                      qint64 groupId);
    QCoro::Task<models::UserQuizDetail> queryUserQuizDetailList(qint64 id, qint64 startTime, qint64 endTime,
                                                                qint64 groupId);
    // Pages of 12.
    QCoro::Task<framework::PageResult<research::TaskSchedule>> queryTaskSchedulePage(qint64 current, qint64 groupId,
                                                                                   qint64 navType,
                                                                                   qint64 parentId = -1);
    // True once the call succeeded; the reply's data is not read.
    QCoro::Task<bool> taskScheduleStatusChange(qint64 id, qint64 status);
    QCoro::Task<QList<TaskScheduleLog>> runTaskScheduleTest(qint64 id);
    QCoro::Task<models::UserSubject> updateAssistantId(qint64 subjectId, qint64 newAssistantId);
    QCoro::Task<models::UserSubject> updateResearchId(qint64 subjectId, qint64 newResearchId);

    // Inquiries held on a hospital record. The integer answers are the backend's row counts or ids.
    QCoro::Task<qint64> recordInquirySave(DwdRecordInquiryRequest request);
    QCoro::Task<framework::PageResult<DwdRecordInquiry>> recordInquiryPage(DwdRecordInquiryQuery query);
    // The dialog bench's page of 20 over the same path, with only "current" and "size".
    QCoro::Task<framework::PageResult<DwdRecordInquiry>> recordDialogPage(qint64 current);
    QCoro::Task<qint64> recordInquiryUpdate(DwdRecordInquiryUpdateRequest request);
    QCoro::Task<qint64> recordInquiryDelete(framework::IdRequest request);

    // Expert and model scorings.
    QCoro::Task<DwdScoringManual> recordScoring(DwdManualUpdateRequest request);
    QCoro::Task<QList<DwdScoringManual>> recordScoringList(DwdScoringListRequest request);
    QCoro::Task<QList<DwdScoringManualSimple>> recordScoringListSimple(DwdScoringListRequest request);
    QCoro::Task<QList<DwdScoringAutomatic>> autoScoringList(DwdScoringListRequest request);
    QCoro::Task<qint64> scoringManualDelete(framework::IdRequest request);

    // The patient and admission tables. Texts typed by the user (an EMPI, a medical-record id)
    // travel as one percent-encoded path segment; an empty, "." or ".." text is refused before
    // anything is sent.
    QCoro::Task<framework::PageResult<models::AdsPatientInfo>> queryPatientPage(AdsPatientPageQuery query);
    // `admissionId` -1: no admission chosen.
    QCoro::Task<models::AdsPatientDetail> patientDetail(QString empi, qint64 admissionId);
    QCoro::Task<models::AdsPatientInfo> patientRating(QString empi, qint64 rating);
    QCoro::Task<qint64> updatePatientCode(qint64 id, QString code);
    QCoro::Task<QueryAdmissionRecord> queryAdmissionRecord(QString medicalRecordId);
    QCoro::Task<framework::PageResult<models::OdsPatientAdmission>> queryAdmissionPage(
        qint64 current, QString keyword = {}, QString keyId = {}, bool scoringTask = false, bool dialogTask = false,
        bool excludeReceived = true);
    // 50 admissions drawn by the backend.
    QCoro::Task<QList<models::OdsPatientAdmission>> randomAdmissionPage(QString keyword);

    // `id` is the subject record's id.
    QCoro::Task<qint64> refreshSubjectActivity(qint64 id);
    // The push plan of one task node; none when the node has no plan.
    QCoro::Task<std::optional<research::TaskScheduleQueryRes>> queryTaskSchedule(qint64 groupId, qint64 jsonId,
                                                                                qint64 nodeId);
    QCoro::Task<std::optional<research::TaskSchedule>> getTaskSchedule(qint64 id);
    // The caller's JSON text, sent unchanged; true once the call succeeded.
    QCoro::Task<bool> taskScheduleCreate(QString body);
    QCoro::Task<bool> taskScheduleUpdate(QString body);
    // Pages of 20 of every subject's tasks in the group; the end time comes before the start.
    QCoro::Task<framework::PageResult<framework::UserTask>> queryTaskPageByGroup(qint64 current, qint64 groupId,
                                                                               qint64 endTime, qint64 startTime);
    // The dashboard's figures in the current edition (Config::languageType).
    QCoro::Task<research::ResearchStatistic> researchStatistic();
};

}  // namespace qd::client
