#pragma once

#include "framework/core/errors.h"

namespace qd::framework {

// A SQLite call failed. Carries SQLite's result codes, the database file and the first line of the
// statement, so a log line says what failed where. Bound values are never part of it: they may be
// patient data.
class SqliteError : public Error {
public:
    SqliteError(int extendedCode, const QString& sqliteMessage, const QString& path,
                const QString& sqlLine = {});

    // Primary result code (SQLITE_CONSTRAINT, SQLITE_NOTADB, ...).
    int code() const noexcept { return extendedCode_ & 0xff; }
    // Extended result code (SQLITE_CONSTRAINT_UNIQUE, ...).
    int extendedCode() const noexcept { return extendedCode_; }
    // SQLite's own text, without the path and statement.
    const QString& sqliteMessage() const noexcept { return sqliteMessage_; }
    const QString& path() const noexcept { return path_; }
    // The first line of the statement concerned; empty for failures outside a statement.
    const QString& sqlLine() const noexcept { return sqlLine_; }

private:
    int extendedCode_;
    QString sqliteMessage_;
    QString path_;
    QString sqlLine_;
};

}  // namespace qd::framework
