#pragma once

#include "framework/data/api/base_api.h"

#include <QString>
#include <QtGlobal>

#include <qcoro/qcorotask.h>

namespace qd::widgets {

// Hands a task (a questionnaire, flow or other navigation item) to research subjects: one subject
// within its group's navigation, a whole group, or one user as a one-time task. Each call is one
// POST answering the reply's "data" text; a failure is recorded with onError and thrown on.
class EmaApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;

    // `aliveTime` in milliseconds (0: no limit); `taskExecuteType` 1 one-time, 2 standing.
    QCoro::Task<QString> distributeSubjectTask(qint64 subjectId, qint64 jsonId, qint64 flowType, qint64 groupId,
                                               qint64 parentId, qint64 nodeId, qint64 aliveTime, QString phase,
                                               qint64 pushWithMsg, qint64 taskExecuteType);
    // Always product line 1 and repeats allowed.
    QCoro::Task<QString> distributeUserGroupTask(qint64 jsonId, qint64 flowType, qint64 groupId, qint64 parentId,
                                                 qint64 nodeId, qint64 aliveTime, qint64 pushWithMsg,
                                                 qint64 taskExecuteType);
    // A one-time task without limit outside any navigation tree; `twinId` is the subject record.
    QCoro::Task<QString> distributeUserSingleTask(qint64 twinId, qint64 jsonId, qint64 flowType, qint64 groupId,
                                                  qint64 pushWithMsg, qint64 userId);
};

}  // namespace qd::widgets
