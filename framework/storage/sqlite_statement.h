#pragma once

#include "framework/storage/sql_value.h"
#include "framework/storage/sqlite_row.h"

#include <QAnyStringView>
#include <QList>
#include <QString>

#include <array>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>

struct sqlite3_stmt;

namespace qd::framework {

class SqliteConnection;

// A prepared statement, reusable: bind, step, reset, and again. Made by SqliteDatabase::prepare;
// finalized on destruction. It keeps its connection alive, so it may outlive the SqliteDatabase
// object it came from. Same thread as its database.
//
// The convenience calls (execute, query, queryOne, queryOptional) reset the statement, bind exactly
// the values given (all parameters, by position or all by name: a missing or extra value is an
// error, because SQLite would silently bind NULL), run it and reset it again.
class SqliteStatement {
public:
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    ~SqliteStatement();

    int parameterCount() const;
    int columnCount() const;
    QStringList columnNames() const;

    // Position counts from 1, as "?1" in SQL.
    SqliteStatement& bind(int position, const SqlValue& value);
    // The name as written in the statement, prefix included (":name").
    SqliteStatement& bind(QAnyStringView name, const SqlValue& value);
    // All parameters back to NULL.
    void clearBindings();

    // Runs to the next row: true when one is ready (read it with row()), false when done.
    bool step();
    // The current row; only after step() returned true.
    SqliteRow row() const;
    // Back to the start; bindings are kept.
    void reset();

    template <class... Args>
    void execute(Args&&... args) {
        const std::array<SqlValue, sizeof...(Args)> values{SqlValue(std::forward<Args>(args))...};
        executeWith(values);
    }
    void execute(std::initializer_list<SqlNamedValue> values);

    template <class... Args>
    QList<SqliteRow> query(Args&&... args) {
        const std::array<SqlValue, sizeof...(Args)> values{SqlValue(std::forward<Args>(args))...};
        return queryWith(values);
    }
    QList<SqliteRow> query(std::initializer_list<SqlNamedValue> values);

    // The first row; std::nullopt when there is none.
    template <class... Args>
    std::optional<SqliteRow> queryOptional(Args&&... args) {
        const std::array<SqlValue, sizeof...(Args)> values{SqlValue(std::forward<Args>(args))...};
        return queryOptionalWith(values);
    }
    std::optional<SqliteRow> queryOptional(std::initializer_list<SqlNamedValue> values);

    // The first row; SqliteError (SQLITE_NOTFOUND) when there is none.
    template <class... Args>
    SqliteRow queryOne(Args&&... args) {
        const std::array<SqlValue, sizeof...(Args)> values{SqlValue(std::forward<Args>(args))...};
        return queryOneWith(values);
    }
    SqliteRow queryOne(std::initializer_list<SqlNamedValue> values);

    // The non-template cores of the calls above.
    void executeWith(std::span<const SqlValue> values);
    QList<SqliteRow> queryWith(std::span<const SqlValue> values);
    std::optional<SqliteRow> queryOptionalWith(std::span<const SqlValue> values);
    SqliteRow queryOneWith(std::span<const SqlValue> values);

    const QString& sqlLine() const noexcept { return sqlLine_; }

private:
    friend class SqliteDatabase;

    SqliteStatement(std::shared_ptr<SqliteConnection> connection, sqlite3_stmt* statement, QString sqlLine);

    void bindExactly(std::span<const SqlValue> values);
    void bindExactly(std::initializer_list<SqlNamedValue> values);
    QList<SqliteRow> collectRows(int limit);
    [[noreturn]] void throwError(int code, const QString& message) const;

    std::shared_ptr<SqliteConnection> connection_;
    sqlite3_stmt* statement_ = nullptr;
    QString sqlLine_;
    std::shared_ptr<const SqliteRow::Shape> shape_;
};

}  // namespace qd::framework
