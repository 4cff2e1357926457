#pragma once

#include "framework/data/local/local_sqlite_store.h"

namespace qd::framework {

// "check_history_v1.db", table check_history_v1: created at open, not used by any operation.
class LocalCheckHistoryProvider final : public LocalSqliteStore {
public:
    LocalCheckHistoryProvider();

    // Completes with the full path of the file.
    QCoro::Task<QString> open();
};

}  // namespace qd::framework
