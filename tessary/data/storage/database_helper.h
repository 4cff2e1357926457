#pragma once

#include "framework/core/json.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace qd::framework {
class SqliteDatabase;
}

namespace qd::tessary {

class UnifiedPathService;

// The agent runtime's local database: the signed-in account's `<accountId>_v3.db`, or the legacy
// "velfx.db" in the documents folder while no account is selected. Creates its schema at every
// open ("if not exists"); the task-workspace registry lives in its `workspaces` table. Other parts
// keep tables of their own on the same handle. Foreign keys are enforced. UI thread only.
class DatabaseHelper {
public:
    static DatabaseHelper& instance();

    explicit DatabaseHelper(UnifiedPathService& paths);
    ~DatabaseHelper();
    DatabaseHelper(const DatabaseHelper&) = delete;
    DatabaseHelper& operator=(const DatabaseHelper&) = delete;

    // The open handle, opening the current file first when needed. Holders keep a switched-away
    // handle alive until they let go of it. Raises the open or schema failure.
    QCoro::Task<std::shared_ptr<framework::SqliteDatabase>> database();

    // Makes the account's file current (its folder created when missing); the same account again
    // keeps the open handle.
    QCoro::Task<> initForAccount(QString accountId);
    // Back to the legacy file, opened at the next database() call.
    QCoro::Task<> resetAccount();

    // Stores one workspace's JSON under its "id" with the account and the metadata's "userId" and
    // "profileId"; raises on failure.
    QCoro::Task<> upsertWorkspaceRegistry(framework::Json workspaceJson, std::optional<QString> accountId);
    // The stored workspaces of the account (every row without one); an empty list on any failure.
    QCoro::Task<QList<framework::Json>> queryWorkspaceRegistry(std::optional<QString> accountId);

    // Closes the handle and forgets the account file at once (the end of the process, tests).
    void close();

    // The account file in use; absent while the legacy file is.
    const std::optional<QString>& currentAccountPath() const { return accountPath_; }
    bool isOpen() const { return handle_ != nullptr; }

private:
    QCoro::Task<std::shared_ptr<framework::SqliteDatabase>> openCurrent();

    UnifiedPathService& paths_;
    std::shared_ptr<framework::SqliteDatabase> handle_;
    std::optional<QString> accountPath_;
};

}  // namespace qd::tessary
