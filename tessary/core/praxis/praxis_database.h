#pragma once

#include "framework/core/errors.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace qd::framework {
class SqliteDatabase;
}

namespace qd::tessary {

// The file's schema version cannot be brought to the supported one.
class PraxisDatabaseSchemaException : public framework::Error {
public:
    using Error::Error;
    // "PraxisDatabaseSchemaException: <message>".
    QString toString() const;
};

// The file or its snapshot fails verification.
class PraxisDatabaseIntegrityException : public framework::Error {
public:
    using Error::Error;
    // "PraxisDatabaseIntegrityException: <message>".
    QString toString() const;
};

// Tables, full-text tables, indexes, meta rows and the schema version of "praxis.db".
class PraxisDatabaseSchema {
public:
    static constexpr int kVersion = 1;

    // Creates the schema on an open connection; every statement is idempotent. Switches
    // foreign-key enforcement on for the connection.
    static void create(framework::SqliteDatabase& connection);
};

// One open "praxis.db" with its own connection. SQLite work of the asynchronous calls runs on a
// worker thread; await each call before the next and do not share the object between threads.
class PraxisDatabase {
public:
    // Wraps a connection opened elsewhere (the compiler's); nothing runs here.
    explicit PraxisDatabase(std::shared_ptr<framework::SqliteDatabase> connection);
    PraxisDatabase(PraxisDatabase&&) noexcept;
    PraxisDatabase& operator=(PraxisDatabase&&) noexcept;
    ~PraxisDatabase();

    // Creates the parent folder and the file when absent, opens it and runs initialize(). Fails
    // with PraxisDatabaseSchemaException or PraxisDatabaseIntegrityException; SQLite's own errors
    // (not a database, locked) pass through as framework::SqliteError. No connection stays open
    // after a failure.
    static QCoro::Task<std::shared_ptr<PraxisDatabase>> open(QString path);
    static PraxisDatabase openNow(const QString& path);

    // Brings the file to the supported schema version or fails.
    QCoro::Task<> initialize();
    void initializeNow();

    // The meta value of `key`, or nothing when the key has no row. On the calling thread.
    std::optional<QString> meta(const QString& key) const;

    QCoro::Task<> verifyIntegrity();
    void verifyIntegrityNow();

    // verifyIntegrity, then an active release that is set, equals `expectedReleaseId` when given
    // and is the release of every resource row.
    QCoro::Task<> verifySnapshot(std::optional<QString> expectedReleaseId = std::nullopt);
    void verifySnapshotNow(const std::optional<QString>& expectedReleaseId = std::nullopt);

    // Closes the connection; the object must not be used afterwards. Safe to call twice.
    void dispose();
    bool isDisposed() const noexcept { return !connection_; }

    // The connection, for plain queries of the tables.
    framework::SqliteDatabase& connection() const;

private:
    int pragmaUserVersion() const;
    void migrate(int from);

    std::shared_ptr<framework::SqliteDatabase> connection_;
};

}  // namespace qd::tessary
