#pragma once

#include "framework/data/api/base_api.h"
#include "framework/models/user_data/user_data.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qd::framework {
struct UserTask;
struct UserTaskStatus;
struct UserTaskWithUndoneCnt;
struct UserInfo;
template <class T>
struct PageResult;
}  // namespace qd::framework

namespace qd::models {

struct SkillRefs;
struct CommentItemData;
struct CommentDetailItem;
struct QuizExplainItemData;
struct QuizResultSaveItem;
struct UserDetailMerge;
struct UserTaskMergeData;
struct UserReport;
struct UserQuizDataDetails;

// A subject's user records: the server clock, tasks and their pages, task status lists, comments,
// questionnaire settlement and saving. Every call posts a JSON body under "/user/" and records a
// failure with onError before throwing it on unchanged.
class UserApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;

    // The server clock in epoch milliseconds; the local clock when the reply carries no data.
    QCoro::Task<qint64> getServerTime();
    // The caller's body as it is.
    QCoro::Task<framework::UserTask> addUserTask(framework::Json body);
    // Each element read as the user-data kind its table name names.
    QCoro::Task<QList<framework::UserDataPtr>> querySimpleUserDataByJsonIds(qint64 userId, qint64 twinId,
                                                                            qint64 groupId, SkillRefs refs,
                                                                            qint64 product = -1);
    // The first page of 20 tasks.
    QCoro::Task<framework::PageResult<framework::UserTask>> queryTaskPageByGroup(qint64 groupId, qint64 userId);
    // None when the reply's data holds no "result".
    QCoro::Task<std::optional<framework::UserTaskWithUndoneCnt>> queryUserTaskPageWithUndoneCnt(
        qint64 groupId, qint64 productLine, qint64 userId);
    // "type" goes first, null when absent.
    QCoro::Task<QList<framework::UserTaskStatus>> queryUserTaskStatusByGroup(
        qint64 startTime, qint64 endTime, qint64 userId, qint64 groupId, std::optional<qint64> type = std::nullopt);
    QCoro::Task<QList<framework::UserInfo>> queryUserListByStatus(QList<qint64> types);
    // A subject's merged data of one day.
    QCoro::Task<UserDetailMerge> queryUserMergeDaily(qint64 userId, qint64 datetime, qint64 productLine);
    // A subject's merged task statistics of a group over a range (product line 1).
    QCoro::Task<UserTaskMergeData> queryUserMergeTask(qint64 userId, qint64 startTime, qint64 endTime,
                                                      qint64 groupId);
    QCoro::Task<UserReport> queryUserReportDetail(qint64 id);
    QCoro::Task<UserQuizDataDetails> queryUserQuizDataDetails(qint64 quizId, qint64 jsonId, qint64 productLine);
    // `type`: 1 like, 2 dislike, 3 written comment.
    QCoro::Task<CommentItemData> addComment(qint64 tableId, qint64 type, QString content);
    QCoro::Task<QList<CommentDetailItem>> queryComments(qint64 tableId);
    // The settled dimensions of a questionnaire.
    QCoro::Task<QList<QuizExplainItemData>> settle(framework::Json resultMap, framework::Json nodeList);

    struct QuizReportTarget {
        qint64 chatId = 0;
        qint64 groupId = 0;
        qint64 nodeId = 0;
        qint64 parentId = 0;
        qint64 productLine = 0;
        qint64 startTime = 0;
        qint64 targetId = 0;
        qint64 taskId = 0;
        qint64 twinId = 0;
    };
    // Saves a questionnaire report; the reply is not read.
    QCoro::Task<> saveQuizReport(QuizResultSaveItem item, QuizReportTarget target);
    // The body of saveQuizReport, in the backend's key order.
    static framework::Json quizReportBody(const QuizResultSaveItem& item, const QuizReportTarget& target);
    // The caller's JSON text as it is; "data" as a text.
    QCoro::Task<QString> updateHtpReport(QString reportJson);
};

}  // namespace qd::models
