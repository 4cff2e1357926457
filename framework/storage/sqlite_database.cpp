#include "framework/storage/sqlite_database.h"

#include "framework/storage/sqlite_connection.h"
#include "framework/storage/sqlite_error.h"

#include <sqlite3.h>

#include <QFile>

namespace qd::framework {

namespace {

int openFlags(SqliteDatabase::OpenMode mode) {
    switch (mode) {
        case SqliteDatabase::OpenMode::Create:
            return SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        case SqliteDatabase::OpenMode::ReadWrite:
            return SQLITE_OPEN_READWRITE;
        case SqliteDatabase::OpenMode::ReadOnly:
            return SQLITE_OPEN_READONLY;
    }
    return SQLITE_OPEN_READONLY;
}

[[noreturn]] void throwOpenError(int extendedCode, const QString& sqliteMessage, int osError,
                                 const QString& path) {
    QString message = QStringLiteral("cannot open database: %1").arg(sqliteMessage);
    // The OS error is only meaningful for file access failures; otherwise it may be a stale one.
    const int primary = extendedCode & 0xff;
    if (osError != 0 && (primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR || primary == SQLITE_PERM)) {
        message += QStringLiteral(" (%1)").arg(qt_error_string(osError));
    }
    throw SqliteError(extendedCode, message, path);
}

}  // namespace

SqliteDatabase SqliteDatabase::open(const QString& path, OpenMode mode) {
    if (path.isEmpty()) {
        // SQLite would silently open a private temporary database.
        throw SqliteError(SQLITE_CANTOPEN, QStringLiteral("cannot open database: the path is empty"), path);
    }
    sqlite3* handle = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &handle,
                                   openFlags(mode) | SQLITE_OPEN_EXRESCODE, nullptr);
    // Owns the handle from here on, also when opening failed.
    auto connection = std::make_shared<SqliteConnection>(handle, path);
    if (rc != SQLITE_OK) {
        throwOpenError(handle ? sqlite3_extended_errcode(handle) : rc,
                       QString::fromUtf8(handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc)),
                       handle ? sqlite3_system_errno(handle) : 0, path);
    }
    sqlite3_extended_result_codes(handle, 1);
    sqlite3_busy_timeout(handle, kBusyTimeoutMs);
    // SQLite reads nothing until the first statement: read the schema now, so that a file that is
    // not a database fails here. It only reads, so such a file keeps its bytes.
    try {
        connection->exec("SELECT count(*) FROM sqlite_schema");
    } catch (const SqliteError& e) {
        throwOpenError(e.extendedCode(), e.sqliteMessage(), sqlite3_system_errno(handle), path);
    }
    connection->exec("PRAGMA foreign_keys = ON");
    return SqliteDatabase(std::move(connection));
}

SqliteDatabase::SqliteDatabase(std::shared_ptr<SqliteConnection> connection)
    : connection_(std::move(connection)) {}

SqliteDatabase::SqliteDatabase(SqliteDatabase&& other) noexcept = default;
SqliteDatabase& SqliteDatabase::operator=(SqliteDatabase&& other) noexcept = default;
SqliteDatabase::~SqliteDatabase() = default;

const std::shared_ptr<SqliteConnection>& SqliteDatabase::connection() const {
    if (!connection_) {
        throw SqliteError(SQLITE_MISUSE, QStringLiteral("the database object was moved from"), {});
    }
    return connection_;
}

const QString& SqliteDatabase::path() const {
    return connection()->path();
}

void SqliteDatabase::exec(Sql script) {
    connection()->exec(script);
}

SqliteStatement SqliteDatabase::prepare(Sql sql) {
    const auto& conn = connection();
    sqlite3_stmt* statement = conn->prepareOne(sql);
    return SqliteStatement(conn, statement, SqliteConnection::firstLineOf(sql.text()));
}

qint64 SqliteDatabase::lastInsertRowId() const {
    return sqlite3_last_insert_rowid(connection()->handle());
}

qint64 SqliteDatabase::changes() const {
    return sqlite3_changes64(connection()->handle());
}

int SqliteDatabase::userVersion() {
    return queryOne("PRAGMA user_version").toInt(0);
}

void SqliteDatabase::setUserVersion(int version) {
    // PRAGMA takes no bound values; the number is formatted by us.
    exec(Sql::composedFromTrustedParts(QStringLiteral("PRAGMA user_version = %1").arg(version)));
}

}  // namespace qd::framework
