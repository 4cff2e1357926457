#pragma once

#include "framework/core/record.h"
#include "framework/models/user_data/user_data.h"

#include <QString>
#include <QtGlobal>

namespace qd::framework {

// A message to a subject ("user_message"), table 53.
struct UserMessage : UserData {
    int product = 0;
    int status = -1;  // 4 is expired
    qint64 updateTime = 0;
    QString detail;

    UserMessage();

    static const RecordSchema<UserMessage>& schema();
    Json toJson() const override;

    // Grey when created in the future or expired, blue otherwise.
    QColor color() const override;
    std::optional<int> tableDataType() const override;
    QString startTimeStr() const;
};

}  // namespace qd::framework
