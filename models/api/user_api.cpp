#include "models/api/user_api.h"

#include "framework/config/config.h"
#include "framework/config/endpoints.h"
#include "framework/core/clock.h"
#include "framework/models/account/user_info.h"
#include "framework/models/paging/page_result.h"
#include "framework/models/user_data/user_data_factory.h"
#include "framework/models/user_data/user_task.h"
#include "framework/models/user_data/user_task_status.h"
#include "framework/models/user_data/user_task_with_undone_cnt.h"
#include "models/api/api_call.h"
#include "models/item/comment_detail_item.h"
#include "models/item/item_records.h"
#include "models/nodes/question_node_data.h"
#include "models/research/quiz_result_save_item.h"
#include "models/research/user_detail_merge.h"
#include "models/research/user_quiz_data_details.h"
#include "models/research/user_report.h"
#include "models/research/user_task_merge_data.h"
#include "models/skill/skill_refs.h"

namespace qd::models {

using framework::Endpoints;
using framework::Json;
using framework::PageResult;
using framework::UserTask;

namespace {

constexpr int kCommentTableType = 15;

qint64 serverTime(const Json& data) {
    if (data.is_null()) {
        return framework::Clock::system().nowMs();
    }
    return api::integerData(data);
}

QList<framework::UserDataPtr> userDataList(const Json& data) {
    api::requireObjectList(data);
    return framework::UserDataFactory::shared().readList(data);
}

PageResult<UserTask> taskPage(const Json& data) {
    return PageResult<UserTask>::fromJson(data);
}

Json std(const QString& text) {
    return Json(framework::toStdString(text));
}

}  // namespace

QCoro::Task<qint64> UserApi::getServerTime() {
    return decoded<qint64>(dio(), dio()->post(Endpoints::getServerTime.url(), Json::object()), &serverTime);
}

QCoro::Task<UserTask> UserApi::addUserTask(Json body) {
    return decoded<UserTask>(dio(), dio()->post(Endpoints::addUserTask.url(), std::move(body)),
                             &api::recordData<UserTask>);
}

QCoro::Task<QList<framework::UserDataPtr>> UserApi::querySimpleUserDataByJsonIds(qint64 userId, qint64 twinId,
                                                                                 qint64 groupId, SkillRefs refs,
                                                                                 qint64 product) {
    const Json body = {{"refs", refs.toJson()},
                       {"twinId", twinId},
                       {"userId", userId},
                       {"groupId", groupId},
                       {"product", product}};
    return decoded<QList<framework::UserDataPtr>>(
        dio(), dio()->post(Endpoints::querySimpleUserDataByJsonIds.url(), body), &userDataList);
}

QCoro::Task<PageResult<UserTask>> UserApi::queryTaskPageByGroup(qint64 groupId, qint64 userId) {
    const Json body = {{"userId", userId},   {"productLine", 1}, {"groupId", groupId},
                       {"current", 1},       {"size", 20},       {"startTime", -1},
                       {"endTime", -1},      {"orderByUserId", false}};
    return decoded<PageResult<UserTask>>(dio(), dio()->post(Endpoints::queryUserTaskPage.url(), body),
                                         &taskPage);
}

QCoro::Task<std::optional<framework::UserTaskWithUndoneCnt>> UserApi::queryUserTaskPageWithUndoneCnt(
    qint64 groupId, qint64 productLine, qint64 userId) {
    const Json body = {{"current", 1},
                       {"size", 30},
                       {"productLine", productLine},
                       {"timeType", 1},
                       {"groupId", groupId},
                       {"userId", userId},
                       {"includeStatus", Json::array()},
                       {"excludeStatus", Json::array()}};
    return decoded<std::optional<framework::UserTaskWithUndoneCnt>>(
        dio(), dio()->post(Endpoints::queryUserTaskPageWithUndoneCnt.url(), body),
        &framework::UserTaskWithUndoneCnt::fromReplyData);
}

QCoro::Task<QList<framework::UserTaskStatus>> UserApi::queryUserTaskStatusByGroup(
    qint64 startTime, qint64 endTime, qint64 userId, qint64 groupId, std::optional<qint64> type) {
    const Json body = {{"type", type ? Json(*type) : Json()},
                       {"startTime", startTime},
                       {"endTime", endTime},
                       {"productLine", 1},
                       {"userId", userId},
                       {"groupId", groupId}};
    return decoded<QList<framework::UserTaskStatus>>(
        dio(), dio()->post(Endpoints::queryTaskStatusList.url(), body), &api::listData<framework::UserTaskStatus>);
}

QCoro::Task<QList<framework::UserInfo>> UserApi::queryUserListByStatus(QList<qint64> types) {
    Json list = Json::array();
    for (qint64 type : types) {
        list.push_back(type);
    }
    const Json body = {{"type", 100}, {"types", list}, {"status", 1}, {"token", ""}};
    return decoded<QList<framework::UserInfo>>(
        dio(), dio()->post(Endpoints::queryUserListByStatus.url(), body), &api::listData<framework::UserInfo>);
}

QCoro::Task<UserDetailMerge> UserApi::queryUserMergeDaily(qint64 userId, qint64 datetime, qint64 productLine) {
    const Json body = {{"productLine", productLine}, {"userId", userId}, {"datetime", datetime}};
    return decoded<UserDetailMerge>(dio(), dio()->post(Endpoints::queryUserMergeDaily.url(), body),
                                    &api::recordData<UserDetailMerge>);
}

QCoro::Task<UserTaskMergeData> UserApi::queryUserMergeTask(qint64 userId, qint64 startTime, qint64 endTime,
                                                           qint64 groupId) {
    const Json body = {{"productLine", 1},
                       {"userId", userId},
                       {"startTime", startTime},
                       {"endTime", endTime},
                       {"groupId", groupId}};
    return decoded<UserTaskMergeData>(dio(), dio()->post(Endpoints::queryUserMergeTask.url(), body),
                                      &api::recordData<UserTaskMergeData>);
}

QCoro::Task<UserReport> UserApi::queryUserReportDetail(qint64 id) {
    return decoded<UserReport>(dio(), dio()->post(Endpoints::queryUserReportDetail.url(), Json{{"id", id}}),
                               &api::recordData<UserReport>);
}

QCoro::Task<UserQuizDataDetails> UserApi::queryUserQuizDataDetails(qint64 quizId, qint64 jsonId,
                                                                   qint64 productLine) {
    const Json body = {{"quizId", quizId}, {"jsonId", jsonId}, {"productLine", productLine}};
    return decoded<UserQuizDataDetails>(dio(), dio()->post(Endpoints::queryUserQuizDataDetails.url(), body),
                                        &api::recordData<UserQuizDataDetails>);
}

QCoro::Task<CommentItemData> UserApi::addComment(qint64 tableId, qint64 type, QString content) {
    const Json body = {
        {"tableId", tableId}, {"tableType", kCommentTableType}, {"type", type}, {"content", std(content)}};
    return decoded<CommentItemData>(dio(), dio()->post(Endpoints::addComment.url(), body),
                                    &api::recordData<CommentItemData>);
}

QCoro::Task<QList<CommentDetailItem>> UserApi::queryComments(qint64 tableId) {
    const Json body = {{"tableId", tableId}, {"tableType", kCommentTableType}};
    return decoded<QList<CommentDetailItem>>(dio(), dio()->post(Endpoints::queryComments.url(), body),
                                             &api::listData<CommentDetailItem>);
}

QCoro::Task<QList<QuizExplainItemData>> UserApi::settle(Json resultMap, Json nodeList) {
    const Json body = {{"resultMap", std::move(resultMap)}, {"nodeList", std::move(nodeList)}};
    return decoded<QList<QuizExplainItemData>>(dio(), dio()->post(Endpoints::settle.url(), body),
                                               &api::listData<QuizExplainItemData>);
}

Json UserApi::quizReportBody(const QuizResultSaveItem& item, const QuizReportTarget& target) {
    Json scores = Json::object();
    for (const auto& [dimension, score] : item.scores) {
        scores[std::to_string(dimension)] = framework::toJson(score);
    }
    Json resultMap = Json::object();
    for (const auto& [question, answers] : item.resultMap) {
        resultMap[framework::toStdString(question)] = framework::listToJson(answers);
    }
    return Json{{"jsonId", -1},
                {"hitDims", framework::listToJson(item.results)},
                {"results", std::move(scores)},
                {"resultMap", std::move(resultMap)},
                {"kvMap", Json::object()},
                {"twinId", target.twinId},
                {"journeyId", nullptr},
                {"productLine", target.productLine},
                {"contentType", 0},
                {"taskId", target.taskId},
                {"chatId", target.chatId},
                {"groupId", target.groupId},
                {"parentId", target.parentId},
                {"targetId", target.targetId},
                {"nodeId", target.nodeId},
                {"startTime", target.startTime},
                {"institute", std(framework::Config::institute)}};
}

namespace {

bool ignored(const Json& /*data*/) {
    return true;
}

QCoro::Task<> awaitSaved(QCoro::Task<bool> saving) {
    co_await std::move(saving);
}

}  // namespace

QCoro::Task<> UserApi::saveQuizReport(QuizResultSaveItem item, QuizReportTarget target) {
    return awaitSaved(
        decoded<bool>(dio(), dio()->post(Endpoints::saveQuizReport.url(), quizReportBody(item, target)), &ignored));
}

QCoro::Task<QString> UserApi::updateHtpReport(QString reportJson) {
    return decoded<QString>(dio(), dio()->post(Endpoints::updateHtpReport.url(), std::move(reportJson)),
                            &api::textData);
}

}  // namespace qd::models
