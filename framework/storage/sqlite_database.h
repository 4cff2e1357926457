#pragma once

#include "framework/storage/sql.h"
#include "framework/storage/sql_value.h"
#include "framework/storage/sqlite_row.h"
#include "framework/storage/sqlite_statement.h"
#include "framework/storage/sqlite_transaction.h"

#include <QList>
#include <QString>

#include <initializer_list>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace qd::framework {

class SqliteConnection;

// One SQLite database file, opened through SQLite's C interface. Move-only; closes on destruction
// (after the last statement made from it is gone). Use from one thread, the UI thread.
//
// Every failing call raises SqliteError with SQLite's codes and message, the path and the first line
// of the statement; bound values never appear in it.
class SqliteDatabase {
public:
    enum class OpenMode {
        Create,     // read-write; a missing file is created
        ReadWrite,  // read-write; the file must exist
        ReadOnly,   // the file must exist
    };

    // How long a statement waits for another connection's lock before failing with SQLITE_BUSY.
    static constexpr int kBusyTimeoutMs = 5000;

    // Opens the file and reads its schema, so that a file that is not a database (or is corrupt), a
    // missing one, or a location that cannot be opened fails here, not at first use. A file that
    // fails is left byte for byte as it was. Foreign key enforcement is switched on.
    static SqliteDatabase open(const QString& path, OpenMode mode = OpenMode::Create);

    SqliteDatabase(SqliteDatabase&& other) noexcept;
    SqliteDatabase& operator=(SqliteDatabase&& other) noexcept;
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    const QString& path() const;

    // Runs a script of statements without values (schema creation, triggers, migrations). A
    // statement in it that has parameters is an error: values go through execute().
    void exec(Sql script);

    SqliteStatement prepare(Sql sql);

    // One statement with all its values, by position (ints, doubles, QString, QByteArray,
    // std::optional, nullptr) or all by name: execute(sql, {{":id", 7}, {":title", title}}).
    template <class... Args>
    void execute(Sql sql, Args&&... args) {
        prepare(sql).execute(std::forward<Args>(args)...);
    }
    void execute(Sql sql, std::initializer_list<SqlNamedValue> values) { prepare(sql).execute(values); }

    template <class... Args>
    QList<SqliteRow> query(Sql sql, Args&&... args) {
        return prepare(sql).query(std::forward<Args>(args)...);
    }
    QList<SqliteRow> query(Sql sql, std::initializer_list<SqlNamedValue> values) {
        return prepare(sql).query(values);
    }

    // The first row; SqliteError with SQLITE_NOTFOUND when there is none.
    template <class... Args>
    SqliteRow queryOne(Sql sql, Args&&... args) {
        return prepare(sql).queryOne(std::forward<Args>(args)...);
    }
    SqliteRow queryOne(Sql sql, std::initializer_list<SqlNamedValue> values) {
        return prepare(sql).queryOne(values);
    }

    // The first row, or std::nullopt when there is none.
    template <class... Args>
    std::optional<SqliteRow> queryOptional(Sql sql, Args&&... args) {
        return prepare(sql).queryOptional(std::forward<Args>(args)...);
    }
    std::optional<SqliteRow> queryOptional(Sql sql, std::initializer_list<SqlNamedValue> values) {
        return prepare(sql).queryOptional(values);
    }

    qint64 lastInsertRowId() const;
    // Rows changed by the most recent INSERT, UPDATE or DELETE.
    qint64 changes() const;

    // Runs f() inside a SqliteTransaction: commits when f returns, rolls back and rethrows when it
    // throws. Nested inside another transaction it becomes a savepoint (see SqliteTransaction).
    // Returns what f returns.
    template <class F>
    std::invoke_result_t<F&> transaction(F&& f) {
        SqliteTransaction transaction(*this);
        if constexpr (std::is_void_v<std::invoke_result_t<F&>>) {
            f();
            transaction.commit();
        } else {
            auto result = f();
            transaction.commit();
            return result;
        }
    }

    int userVersion();
    void setUserVersion(int version);

private:
    friend class SqliteTransaction;

    explicit SqliteDatabase(std::shared_ptr<SqliteConnection> connection);
    const std::shared_ptr<SqliteConnection>& connection() const;

    std::shared_ptr<SqliteConnection> connection_;
};

}  // namespace qd::framework
