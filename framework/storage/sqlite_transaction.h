#pragma once

#include <QString>

#include <memory>

namespace qd::framework {

class SqliteConnection;
class SqliteDatabase;

// A write transaction: BEGIN IMMEDIATE on construction (so a lock conflict shows at the start, not
// halfway through), commit() to keep the work, ROLLBACK in the destructor when not committed.
//
// Nesting: constructed while a transaction is already open on the connection, it opens a SAVEPOINT
// instead; its commit() releases the savepoint into the enclosing transaction and its rollback undoes
// only its own work. Nothing is durable until the outermost one commits.
//
// Do not mix with hand-written BEGIN/COMMIT on the same connection.
class SqliteTransaction {
public:
    explicit SqliteTransaction(SqliteDatabase& database);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;

    // Raises SqliteError when the commit fails; the work is then rolled back by the destructor.
    void commit();
    bool isSavepoint() const noexcept { return !savepoint_.isEmpty(); }

private:
    std::shared_ptr<SqliteConnection> connection_;
    QString savepoint_;
    bool finished_ = false;
};

}  // namespace qd::framework
