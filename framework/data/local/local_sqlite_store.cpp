#include "framework/data/local/local_sqlite_store.h"

#include "framework/data/local/local_database.h"
#include "framework/storage/sqlite_error.h"

#include <sqlite3.h>

#include <utility>

namespace qd::framework {

LocalSqliteStore::LocalSqliteStore(QString fileName, Sql schema)
    : fileName_(std::move(fileName)), schema_(std::move(schema)) {}

LocalSqliteStore::~LocalSqliteStore() = default;

QCoro::Task<QString> LocalSqliteStore::openStore() {
    const QString path = co_await getDirectory() + QLatin1Char('/') + fileName_;
    SqliteDatabase db = co_await openSqliteDatabase(path);
    db.exec(schema_);
    db_ = std::move(db);
    co_return path;
}

SqliteDatabase& LocalSqliteStore::database() {
    if (!db_) {
        throw SqliteError(SQLITE_MISUSE, QStringLiteral("%1 is not open").arg(fileName_), fileName_);
    }
    return *db_;
}

}  // namespace qd::framework
