#include "framework/data/local/local_chat_history_provider.h"

namespace qd::framework {

LocalChatHistoryProvider::LocalChatHistoryProvider()
    : LocalSqliteStore(QStringLiteral("chat_history_v1.db"),
                       "CREATE TABLE IF NOT EXISTS chat_history_v2 ("
                       "id TEXT PRIMARY KEY, "
                       "jsonData TEXT NOT NULL, "
                       "type INTEGER NOT NULL, "
                       "tableType INTEGER NOT NULL, "
                       "modeType INTEGER NOT NULL, "
                       "tplId INTEGER NOT NULL, "
                       "keyId INTEGER NOT NULL, "
                       "createTime BIGINT NOT NULL, "
                       "status INTEGER NOT NULL)") {}

QCoro::Task<> LocalChatHistoryProvider::open() {
    co_await openStore();
}

void LocalChatHistoryProvider::insert(const QString& id, const QString& jsonData, int type, int tableType,
                                      int modeType, qint64 tplId, qint64 keyId, qint64 createTime) {
    database().execute(
        "INSERT OR IGNORE INTO chat_history_v2 "
        "(id, jsonData, type, tableType, modeType, tplId, keyId, createTime, status) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0)",
        id, jsonData, type, tableType, modeType, tplId, keyId, createTime);
}

QList<LocalChatHistory> LocalChatHistoryProvider::listByKeyId(qint64 keyId, qint64 tplId, int tableType) {
    QList<LocalChatHistory> items;
    const auto rows = database().query(
        "SELECT * FROM chat_history_v2 WHERE keyId = ? AND tplId = ? AND tableType = ? AND status = 0 "
        "ORDER BY createTime ASC, rowid ASC LIMIT ?",
        keyId, tplId, tableType, kListLimit);
    for (const auto& row : rows) {
        items.append(LocalChatHistory::fromRow(row));
    }
    return items;
}

void LocalChatHistoryProvider::deleteByKeyId(qint64 keyId, qint64 tplId) {
    database().execute("DELETE FROM chat_history_v2 WHERE keyId = ? AND tplId = ? AND tableType = ?", keyId,
                       tplId, kDeletableTableType);
}

}  // namespace qd::framework
