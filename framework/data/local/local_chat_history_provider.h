#pragma once

#include "framework/data/local/local_chat_history.h"
#include "framework/data/local/local_sqlite_store.h"

#include <QList>

namespace qd::framework {

// Message history of the local chat views: "chat_history_v1.db", table chat_history_v2.
class LocalChatHistoryProvider final : public LocalSqliteStore {
public:
    // Most rows one conversation lists.
    static constexpr int kListLimit = 200;
    // The only table type whose history deleteByKeyId removes.
    static constexpr int kDeletableTableType = 14;

    LocalChatHistoryProvider();

    QCoro::Task<> open();

    // Stores a message with status 0; a message whose id is already stored is dropped and the
    // stored one kept.
    void insert(const QString& id, const QString& jsonData, int type, int tableType, int modeType,
                qint64 tplId, qint64 keyId, qint64 createTime);
    // The conversation's messages with status 0, oldest first, at most kListLimit.
    QList<LocalChatHistory> listByKeyId(qint64 keyId, qint64 tplId, int tableType);
    // Removes the conversation's rows of table type 14, whatever their status.
    void deleteByKeyId(qint64 keyId, qint64 tplId);
};

}  // namespace qd::framework
