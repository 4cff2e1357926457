#pragma once

#include "framework/storage/sqlite_database.h"

#include <QString>

#include <qcoro/qcorotask.h>

namespace qd::framework {

// The application documents directory (the platform's application data location), created when
// missing. IoError when it cannot be located or made.
QCoro::Task<QString> getDirectory();

// Opens a SQLite file: read-only when asked, otherwise read-write, creating a missing file. A
// corrupt file, a file that is not a database, or one that cannot be written to fails here with
// SqliteError naming the path, and is left as it was.
QCoro::Task<SqliteDatabase> openSqliteDatabase(QString path, bool readOnly = false);

}  // namespace qd::framework
