#pragma once

#include "framework/core/record.h"
#include "framework/models/user_data/user_data.h"
#include "models/item/category_item_data.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>

namespace qd::framework {
class UserDataFactory;
}

namespace qd::models {

// A subject's form or AI summary record ("user_summary"). Neither reads nor writes `chatId`.
struct UserSummary : framework::UserData {
    qint64 nodeId = -1;
    qint64 groupId = -1;
    QString summary;  // JSON text of the items
    std::optional<qint64> taskId;
    std::optional<QString> twinName;
    std::optional<QString> twinNum;
    QString phase = QStringLiteral("0W");
    QString detail;

    UserSummary();

    static const framework::RecordSchema<UserSummary>& schema();
    framework::Json toJson() const override;

    // The items of `summary`, decoded on every call; none when it is empty. Throws JsonError
    // when it is not a JSON list of items.
    QList<CategoryItemData> categories() const;

    static void registerKind(framework::UserDataFactory& factory);
};

using UserSummaryPtr = std::shared_ptr<const UserSummary>;

}  // namespace qd::models
