#pragma once

#include "framework/data/api/base_api.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <qcoro/qcorotask.h>

namespace qd::framework {
template <class T>
struct PageResult;
}

namespace qd::models {
struct UserQuizDetail;
struct UserQuizSimple;
struct UserReport;
struct UserSubject;
struct UserSummary;
struct UserSummarySimple;
}  // namespace qd::models

namespace qd::research {
struct TaskSchedule;
}

namespace qd::client {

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
};

}  // namespace qd::client
