#pragma once

#include "framework/core/record.h"
#include "framework/models/user_data/user_data.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace qd::framework {

// A task pushed to a subject ("user_task"). Neither reads nor writes `chatId` and `twinId`.
struct UserTask : UserData {
    QString description;
    int productLine = 0;
    qint64 journeyId = -1;
    qint64 groupId = -1;
    qint64 taskId = -1;
    qint64 parentId = -1;
    int parentType = -1;
    qint64 nodeId = -1;
    int contentType = -1;
    int mode = -1;
    int status = -1;  // task status code; 4 is expired
    qint64 timer = -1;
    qint64 startupTime = 0;
    qint64 intervalTime = 0;
    qint64 deadlineTime = 0;
    qint64 latelyFinishTime = 0;
    qint64 finishTimer = 0;
    std::optional<QString> userName;
    QString detail;

    UserTask();

    static const RecordSchema<UserTask>& schema();
    Json toJson() const override;

    // Grey when created in the future or expired, blue otherwise.
    QColor color() const override;
    // The content kind's name, "记录" for any other kind.
    QString typeName() const override;
    QString latelyFinishTimeStr() const;
    // `createTime` to `deadlineTime`.
    QString validTimeRange() const;
    // "UserTask{id: 1, userId: 2, ...}" for logs.
    QString toString() const;
};

}  // namespace qd::framework
