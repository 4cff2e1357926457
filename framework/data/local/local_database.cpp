#include "framework/data/local/local_database.h"

#include "framework/core/errors.h"
#include "framework/storage/sqlite_error.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <sqlite3.h>

namespace qd::framework {

QCoro::Task<QString> getDirectory() {
    const QString path = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (path.isEmpty()) {
        throw IoError(QStringLiteral("The application documents directory cannot be located"), path);
    }
    if (!QDir().mkpath(path)) {
        throw IoError(QStringLiteral("The application documents directory cannot be created"), path);
    }
    co_return path;
}

QCoro::Task<SqliteDatabase> openSqliteDatabase(QString path, bool readOnly) {
    if (!readOnly) {
        // SQLite quietly opens a file it may not write as read-only, and only the first write
        // would fail; say so at open instead.
        const QFileInfo file(path);
        if (file.exists() && file.isFile() && !file.isWritable()) {
            throw SqliteError(SQLITE_READONLY,
                              QStringLiteral("cannot open database for writing: the file is read-only"),
                              path);
        }
        // Every write needs a journal file beside the database.
        if (file.exists() && !QFileInfo(file.absolutePath()).isWritable()) {
            throw SqliteError(SQLITE_READONLY,
                              QStringLiteral("cannot open database for writing: its folder is read-only"),
                              path);
        }
    }
    co_return SqliteDatabase::open(
        path, readOnly ? SqliteDatabase::OpenMode::ReadOnly : SqliteDatabase::OpenMode::Create);
}

}  // namespace qd::framework
