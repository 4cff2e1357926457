#pragma once

#include "framework/storage/sql.h"

#include <QString>

#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace qd::framework {

// The open SQLite handle, shared by a database and the statements and transactions made from it, so
// none of them can outlive the handle it uses. Internal to the storage helpers.
class SqliteConnection {
public:
    SqliteConnection(sqlite3* handle, const QString& path) : handle_(handle), path_(path) {}
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    sqlite3* handle() const noexcept { return handle_; }
    const QString& path() const noexcept { return path_; }
    int nextSavepointId() noexcept { return ++savepointCounter_; }

    // Runs each statement of a script to its end; statements with parameters are refused.
    void exec(const Sql& script);
    // Prepares exactly one statement; more than one is refused (SQLite would ignore the rest).
    sqlite3_stmt* prepareOne(const Sql& sql);

    // Raises the connection's most recent error. With `redactEchoed`, the parts of SQLite's text
    // that quote input back (FTS5 query syntax errors quote the bound search text) are cut.
    [[noreturn]] void throwLastError(const QString& sqlLine, bool redactEchoed = false) const;

    // First non-blank line of a statement, shortened, for error messages.
    static QString firstLineOf(std::string_view sql);

private:
    sqlite3* handle_;
    QString path_;
    int savepointCounter_ = 0;
};

}  // namespace qd::framework
