#pragma once

#include "framework/storage/sqlite_database.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qd::framework {

// Base of the providers of the small local SQLite files in the application documents directory.
// Each owns one file and one table, created "if not exists" at every open; the handle stays open
// for the life of the provider. Operations before a successful open raise SqliteError.
class LocalSqliteStore {
public:
    virtual ~LocalSqliteStore();
    LocalSqliteStore(const LocalSqliteStore&) = delete;
    LocalSqliteStore& operator=(const LocalSqliteStore&) = delete;

    const QString& fileName() const { return fileName_; }
    bool isOpen() const { return db_.has_value(); }

protected:
    LocalSqliteStore(QString fileName, Sql schema);

    // Opens the file (again) and creates the table. The handle is replaced only when both
    // succeeded, so a failed open leaves the store as it was. Returns the file's path.
    QCoro::Task<QString> openStore();
    SqliteDatabase& database();

private:
    QString fileName_;
    Sql schema_;
    std::optional<SqliteDatabase> db_;
};

}  // namespace qd::framework
