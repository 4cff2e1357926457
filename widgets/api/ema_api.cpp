#include "widgets/api/ema_api.h"

#include "framework/config/endpoints.h"
#include "models/api/api_call.h"

namespace qd::widgets {

using framework::Endpoints;
using framework::Json;

QCoro::Task<QString> EmaApi::distributeSubjectTask(qint64 subjectId, qint64 jsonId, qint64 flowType, qint64 groupId,
                                                   qint64 parentId, qint64 nodeId, qint64 aliveTime, QString phase,
                                                   qint64 pushWithMsg, qint64 taskExecuteType) {
    const Json body = {{"subjectId", subjectId},     {"groupId", groupId},
                       {"jsonId", jsonId},           {"flowType", flowType},
                       {"parentId", parentId},       {"nodeId", nodeId},
                       {"taskExecuteType", taskExecuteType}, {"aliveTime", aliveTime},
                       {"pushWithMsg", pushWithMsg}, {"phase", framework::toStdString(phase)}};
    return decoded<QString>(dio(), dio()->post(Endpoints::distributeSubjectTask.url(), body), &models::api::textData);
}

QCoro::Task<QString> EmaApi::distributeUserGroupTask(qint64 jsonId, qint64 flowType, qint64 groupId, qint64 parentId,
                                                     qint64 nodeId, qint64 aliveTime, qint64 pushWithMsg,
                                                     qint64 taskExecuteType) {
    const Json body = {{"groupId", groupId},   {"jsonId", jsonId},
                       {"flowType", flowType}, {"parentId", parentId},
                       {"nodeId", nodeId},     {"taskExecuteType", taskExecuteType},
                       {"aliveTime", aliveTime}, {"pushWithMsg", pushWithMsg},
                       {"productLine", 1},     {"taskCanRepeat", 1}};
    return decoded<QString>(dio(), dio()->post(Endpoints::distributeUserGroupTask.url(), body), &models::api::textData);
}

QCoro::Task<QString> EmaApi::distributeUserSingleTask(qint64 twinId, qint64 jsonId, qint64 flowType, qint64 groupId,
                                                      qint64 pushWithMsg, qint64 userId) {
    const Json body = {{"userId", userId},   {"twinId", twinId},         {"groupId", groupId},
                       {"jsonId", jsonId},   {"flowType", flowType},     {"parentId", -1},
                       {"nodeId", -1},       {"taskExecuteType", 1},     {"aliveTime", 0},
                       {"pushWithMsg", pushWithMsg}, {"productLine", 1}};
    return decoded<QString>(dio(), dio()->post(Endpoints::distributeSingleTask.url(), body), &models::api::textData);
}

}  // namespace qd::widgets
