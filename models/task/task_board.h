#pragma once

#include "framework/core/record.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace qd::models {

// A scoring or dialogue task assigned on one hospital record.
struct TaskBoard {
    qint64 id = 0;
    qint64 groupId = 0;
    QString name;
    std::optional<QString> description;
    QString empi;  // the hospital record's patient
    QString code;
    QString serialNumber;
    qint64 tableId = 0;
    int tableType = 0;
    int type = 0;
    int status = 0;
    int sort = 0;
    qint64 createTime = 0;
    qint64 updateTime = 0;

    static const framework::RecordSchema<TaskBoard>& schema();

    // Creation time in local time, "yyyy-MM-dd HH:mm".
    QString createTimeStr() const;
};

}  // namespace qd::models
