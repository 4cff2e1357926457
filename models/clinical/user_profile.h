#pragma once

#include "framework/core/record.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace qd::models {

// A clinical patient as the backend keeps it for a doctor (not the assistant workspace's user
// portrait). Writes all 26 keys, nulls included.
struct UserProfile {
    qint64 id = 0;
    qint64 doctorId = 0;
    std::optional<qint64> userId;
    std::optional<qint64> groupId;
    std::optional<qint64> projectId;
    std::optional<qint64> guardianId;
    std::optional<QString> clinicalNum;
    std::optional<QString> clinicalIndex;
    std::optional<QString> visitNo;
    QString name;
    std::optional<QString> remark;
    std::optional<QString> content;
    std::optional<QString> code;
    std::optional<QString> phone;
    std::optional<int> bindStatus;
    int type = 0;
    int status = 0;
    double stars = 0.0;
    int gender = 0;
    int age = 0;
    qint64 createTime = 0;
    qint64 updateTime = 0;
    std::optional<QString> nickName;
    std::optional<QString> avatarUrl;
    std::optional<QString> phoneNumber;
    std::optional<QString> doctorName;

    static const framework::RecordSchema<UserProfile>& schema();
};

}  // namespace qd::models
