#include "client/data/research_api.h"

#include "client/models/task_schedule_log.h"
#include "framework/config/endpoints.h"
#include "framework/models/paging/page_result.h"
#include "models/api/api_call.h"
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
using framework::ResearchEndpoints;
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

}  // namespace qd::client
