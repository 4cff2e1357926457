#pragma once

#include "framework/core/record.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace qd::framework {

// A research project as the subject-facing lists show it.
struct UserProject {
    qint64 id = 0;
    std::optional<qint64> userId;
    QString name;
    QString description;
    int status = 0;
    qint64 startTime = 0;
    qint64 endTime = 0;
    qint64 createTime = 0;
    std::optional<int> finishCount;
    std::optional<int> totalCount;
    std::optional<int> showHealthy;
    std::optional<qint64> groupId;
    std::optional<int> dutyMode;

    static const RecordSchema<UserProject>& schema();

    // `name` cut to 8 characters and "..." when longer.
    QString shortName() const;
    QString startTimeStr() const;
    QString endTimeStr() const;
    // "yy/MM/dd - yy/MM/dd"; a missing time shows the epoch's date.
    QString timeStr() const;
};

}  // namespace qd::framework
