#include "plat/qt/local_sqlite_host.h"

#include <QStandardPaths>

#include <sqlite3.h>

namespace qd::plat {

QString LocalSqliteHost::databasesPath() const {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString LocalSqliteHost::engineVersion() const {
    return QString::fromLatin1(sqlite3_libversion());
}

}  // namespace qd::plat
