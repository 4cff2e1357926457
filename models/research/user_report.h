#pragma once

#include "framework/core/record.h"
#include "framework/models/user_data/user_data.h"
#include "models/research/report_extend.h"

#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>

namespace qd::models {

// The optional arguments of the report constructor; absent ones stay null, `twinId` -1.
struct UserReportExtras {
    std::optional<qint64> archiveId;
    std::optional<QString> archiveName;
    std::optional<QString> extend;
    std::optional<QString> kvs;
    std::optional<qint64> status;
    std::optional<QString> twinName;
    std::optional<int> type;
    std::optional<QString> userName;
    qint64 twinId = -1;
};

// A subject's report (record table 3). Never reads `title`, `tableName`, `dateTime`,
// `recordTime` or `chatId`; the image may be null (a null text).
struct UserReport : framework::UserData {
    std::optional<QString> contents;  // the report body as JSON text
    std::optional<QString> extend;    // JSON text of the personal header
    std::optional<QString> kvs;       // JSON text of the summary items
    std::optional<qint64> status;
    std::optional<qint64> archiveId;
    std::optional<QString> archiveName;
    std::optional<QString> twinName;
    std::optional<QString> userName;

    UserReport();
    UserReport(std::optional<QString> contents, qint64 createTime, int flowType, qint64 id, QString img,
               qint64 jsonId, QString text, qint64 userId, UserReportExtras extras = {});

    static const framework::RecordSchema<UserReport>& schema();
    framework::Json toJson() const override;

    std::optional<int> tableDataType() const override { return 3; }
    // The creation time as "yyyy-MM-dd HH:mm" in local time, 0 included.
    QString createTimeStr() const;
    // The personal header decoded from `extend`; none when it is null or empty. Throws
    // JsonError when it is not a JSON object of texts.
    std::optional<ReportExtend> header() const;
};

using UserReportPtr = std::shared_ptr<const UserReport>;

}  // namespace qd::models
