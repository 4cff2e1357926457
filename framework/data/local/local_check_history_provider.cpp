#include "framework/data/local/local_check_history_provider.h"

namespace qd::framework {

LocalCheckHistoryProvider::LocalCheckHistoryProvider()
    : LocalSqliteStore(QStringLiteral("check_history_v1.db"),
                       "CREATE TABLE IF NOT EXISTS check_history_v1 ("
                       "id TEXT PRIMARY KEY, "
                       "jsonData TEXT NOT NULL, "
                       "type INTEGER NOT NULL, "
                       "tableType INTEGER NOT NULL, "
                       "tplId INTEGER NOT NULL, "
                       "createTime BIGINT NOT NULL, "
                       "status INTEGER NOT NULL)") {}

QCoro::Task<QString> LocalCheckHistoryProvider::open() {
    co_return co_await openStore();
}

}  // namespace qd::framework
