#pragma once

#include "framework/core/record.h"
#include "framework/models/user_data/user_data.h"
#include "models/item/item_records.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>

namespace qd::models {

// The list form of a questionnaire result. Never reads `type` (none), `title`, `tableName`,
// `dateTime` or `chatId`.
struct UserQuizSimple : framework::UserData {
    qint64 nodeId = 0;
    qint64 groupId = 0;
    std::optional<QString> simples;  // JSON text of the scored dimensions
    std::optional<QString> twinName;
    std::optional<QString> userName;
    std::optional<qint64> status;
    qint64 updateTime = 0;
    QString detail;
    QString phase = QStringLiteral("0W");

    UserQuizSimple();

    static const framework::RecordSchema<UserQuizSimple>& schema();
    framework::Json toJson() const override;

    QString typeName() const override { return QStringLiteral("问卷"); }
    // "MM-dd HH:mm" in local time, "/" for a time of 0 or less.
    QString createTimeStr() const;
    // As `UserQuiz::settleItems`, over `simples`.
    QList<QuizSettleItemData> settleItems() const;
};

using UserQuizSimplePtr = std::shared_ptr<const UserQuizSimple>;

}  // namespace qd::models
