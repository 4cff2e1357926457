#pragma once

#include "framework/core/record.h"
#include "framework/models/user_data/user_data.h"

#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>

namespace qd::models {

// The list form of a summary record. Its type is always 1. It keeps its own nullable image
// under "img" (this `img` hides the base one, which stays empty); never reads `title`,
// `tableName`, `dateTime` or `chatId`.
struct UserSummarySimple : framework::UserData {
    qint64 nodeId = 0;
    qint64 groupId = 0;
    std::optional<QString> img;
    QString summary;  // JSON text of the summary items
    std::optional<qint64> archiveId;
    std::optional<QString> archiveName;
    std::optional<QString> twinName;
    std::optional<QString> userName;
    QString detail;
    QString phase = QStringLiteral("0W");

    UserSummarySimple();

    static const framework::RecordSchema<UserSummarySimple>& schema();
    framework::Json toJson() const override;

    // "MM-dd HH:mm" in local time, "/" for a time of 0 or less.
    QString createTimeStr() const;
};

using UserSummarySimplePtr = std::shared_ptr<const UserSummarySimple>;

}  // namespace qd::models
