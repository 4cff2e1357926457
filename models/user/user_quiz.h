#pragma once

#include "framework/core/record.h"
#include "framework/models/user_data/user_data.h"
#include "models/item/item_records.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>

namespace qd::framework {
class UserDataFactory;
}

namespace qd::models {

// A subject's questionnaire result ("user_quiz"). Neither reads nor writes `type`, `title`,
// `tableName`, `dateTime` and `chatId`.
struct UserQuiz : framework::UserData {
    qint64 nodeId = -1;
    qint64 groupId = -1;
    qint64 taskId = -1;
    qint64 stage = -1;
    qint64 value = -1;
    QString scores;                  // JSON object text keyed by question node id
    std::optional<QString> results;  // JSON text of the scored dimensions
    std::optional<QString> simples;
    std::optional<QString> kvs;
    qint64 updateTime = 0;
    qint64 status = -1;
    QString phase = QStringLiteral("0W");  // follow-up phase
    std::optional<QString> twinName;
    std::optional<QString> twinNum;
    QString detail;

    UserQuiz();

    static const framework::RecordSchema<UserQuiz>& schema();
    framework::Json toJson() const override;

    // The scored dimensions: none when `results` is null or empty, else `results` read as a list of
    // objects. Throws JsonError when it is not JSON or not a list of objects.
    QList<QuizSettleItemData> settleItems() const;
    // The same rule over any text of scored dimensions; `field` names it in the error.
    static QList<QuizSettleItemData> settleItemsFrom(const std::optional<QString>& text, const char* field);

    static void registerKind(framework::UserDataFactory& factory);
};

using UserQuizPtr = std::shared_ptr<const UserQuiz>;

}  // namespace qd::models
