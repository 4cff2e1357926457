#include "framework/storage/sqlite_transaction.h"

#include "framework/core/logging.h"
#include "framework/storage/sqlite_connection.h"
#include "framework/storage/sqlite_database.h"
#include "framework/storage/sqlite_error.h"

#include <sqlite3.h>

namespace qd::framework {

namespace {

Sql savepointSql(const char* verb, const QString& name) {
    return Sql::composedFromTrustedParts(QStringLiteral("%1 %2").arg(QLatin1String(verb), name));
}

}  // namespace

SqliteTransaction::SqliteTransaction(SqliteDatabase& database) : connection_(database.connection()) {
    if (sqlite3_get_autocommit(connection_->handle())) {
        connection_->exec("BEGIN IMMEDIATE");
    } else {
        savepoint_ = QStringLiteral("qd_savepoint_%1").arg(connection_->nextSavepointId());
        connection_->exec(savepointSql("SAVEPOINT", savepoint_));
    }
}

SqliteTransaction::~SqliteTransaction() {
    // SQLite rolls a transaction back by itself on some errors (disk full, I/O); then nothing is left.
    if (finished_ || sqlite3_get_autocommit(connection_->handle())) {
        return;
    }
    try {
        if (isSavepoint()) {
            connection_->exec(savepointSql("ROLLBACK TO", savepoint_));
            connection_->exec(savepointSql("RELEASE", savepoint_));
        } else {
            connection_->exec("ROLLBACK");
        }
    } catch (const SqliteError& e) {
        // A destructor cannot throw, and it may run during unwinding.
        qCWarning(lcFramework) << "Rollback failed:" << e.message();
    }
}

void SqliteTransaction::commit() {
    if (finished_) {
        throw SqliteError(SQLITE_MISUSE, QStringLiteral("the transaction was already committed"),
                          connection_->path());
    }
    if (isSavepoint()) {
        connection_->exec(savepointSql("RELEASE", savepoint_));
    } else {
        connection_->exec("COMMIT");
    }
    finished_ = true;
}

}  // namespace qd::framework
