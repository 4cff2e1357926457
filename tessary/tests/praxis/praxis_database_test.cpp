#include "tessary/core/praxis/praxis_database.h"
#include "framework/storage/sqlite_database.h"
#include "framework/storage/sqlite_error.h"
#include "testing/run_task.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace qd::tessary::test {
namespace {

using framework::SqliteDatabase;

template <class E, class F>
QString failureOf(F&& f) {
    try {
        f();
    } catch (const E& e) {
        return e.message();
    }
    return QStringLiteral("(no failure)");
}

// A finished version-1 file: the schema plus an active release with one resource.
QString makeSnapshot(const QTemporaryDir& dir, const QString& activeRelease = "rel-1") {
    const QString path = dir.filePath("praxis.db");
    SqliteDatabase db = SqliteDatabase::open(path);
    PraxisDatabaseSchema::create(db);
    db.execute("UPDATE praxis_meta SET value = ? WHERE key = 'activeReleaseId'", activeRelease);
    db.execute(R"sql(INSERT INTO praxis_resources (resource_id, resource_type, name, resource_version,
        lifecycle_status, review_status, updated_at, release_id) VALUES ('r1', 'drug', 'n', 1, 'published',
        'approved', '2026-01-01T00:00:00Z', 'rel-1'))sql");
    return path;
}

TEST(PraxisDatabase, OpenCreatesFolderFileAndEmptySchema) {
    QTemporaryDir dir;
    const QString path = dir.filePath("a/b/praxis.db");
    auto database = qd::test::runTask(PraxisDatabase::open(path));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(database->meta("schemaVersion"), std::optional<QString>("1"));
    EXPECT_EQ(database->meta("activeReleaseId"), std::optional<QString>(""));
    EXPECT_EQ(database->meta("snapshotState"), std::optional<QString>("active"));
    EXPECT_EQ(database->meta("datasetVersion"), std::nullopt);
    EXPECT_EQ(database->connection().userVersion(), 1);
    try {
        qd::test::runTask(database->verifySnapshot());
        FAIL() << "verified";
    } catch (const PraxisDatabaseIntegrityException& e) {
        EXPECT_EQ(e.toString(), "PraxisDatabaseIntegrityException: Active release is empty");
    }
    database->dispose();
    EXPECT_TRUE(database->isDisposed());
}

TEST(PraxisDatabase, SchemaVersionsItCannotOpen) {
    const std::pair<int, const char*> cases[] = {
        {2, "PraxisDatabaseSchemaException: Database schema 2 is newer than supported version 1"},
        {-1, "PraxisDatabaseSchemaException: No migration registered from -1 to 1"},
    };
    for (const auto& [version, text] : cases) {
        SCOPED_TRACE(version);
        QTemporaryDir dir;
        const QString path = dir.filePath("praxis.db");
        SqliteDatabase::open(path).setUserVersion(version);
        try {
            qd::test::runTask(PraxisDatabase::open(path));
            FAIL() << "opened";
        } catch (const PraxisDatabaseSchemaException& e) {
            EXPECT_EQ(e.toString(), QString::fromUtf8(text));
        }
    }
}

TEST(PraxisDatabase, DroppedTablesAreNamedInRequiredOrder) {
    QTemporaryDir dir;
    const QString path = makeSnapshot(dir);
    {
        SqliteDatabase db = SqliteDatabase::open(path);
        db.exec("DROP TABLE praxis_bindings; DROP TABLE praxis_rules;");
    }
    EXPECT_EQ(failureOf<PraxisDatabaseIntegrityException>([&] { PraxisDatabase::openNow(path); }),
              "Missing Praxis tables: praxis_rules, praxis_bindings");
}

TEST(PraxisDatabase, DanglingForeignKeyFailsEvenWithEnforcementOff) {
    QTemporaryDir dir;
    const QString path = makeSnapshot(dir);
    {
        SqliteDatabase db = SqliteDatabase::open(path);
        db.exec("PRAGMA foreign_keys = OFF");
        db.exec(R"sql(INSERT INTO praxis_evidence_documents (evidence_id, resource_id, evidence_type, title,
            license_status, extraction_status) VALUES ('e1', 'missing', 'guideline', 't', 'open', 'done'))sql");
    }
    auto db = std::make_shared<SqliteDatabase>(SqliteDatabase::open(path));
    db->exec("PRAGMA foreign_keys = OFF");
    PraxisDatabase database(db);
    EXPECT_EQ(failureOf<PraxisDatabaseIntegrityException>([&] { database.verifyIntegrityNow(); }),
              "Foreign-key references are invalid");
}

TEST(PraxisDatabase, SnapshotChecks) {
    QTemporaryDir dir;
    const QString path = makeSnapshot(dir);
    PraxisDatabase database = PraxisDatabase::openNow(path);
    qd::test::runTask(database.verifySnapshot("rel-1"));
    qd::test::runTask(database.verifySnapshot());
    EXPECT_EQ(
        failureOf<PraxisDatabaseIntegrityException>([&] { database.verifySnapshotNow(QString("rel-2")); }),
        "Active release rel-1 does not match rel-2");

    database.connection().execute("UPDATE praxis_resources SET release_id = 'rel-0'");
    EXPECT_EQ(failureOf<PraxisDatabaseIntegrityException>([&] { database.verifySnapshotNow(); }),
              "Resource release mismatch");
    EXPECT_EQ(
        failureOf<PraxisDatabaseIntegrityException>([&] { database.verifySnapshotNow(QString("rel-1")); }),
        "Resource release mismatch");

    database.connection().execute("UPDATE praxis_meta SET value = ' ' WHERE key = 'activeReleaseId'");
    EXPECT_EQ(failureOf<PraxisDatabaseIntegrityException>([&] { database.verifySnapshotNow(); }),
              "Active release is empty");
}

TEST(PraxisDatabaseSchema, CreatingTwiceKeepsTheSnapshotMeta) {
    QTemporaryDir dir;
    const QString path = makeSnapshot(dir);
    SqliteDatabase db = SqliteDatabase::open(path);
    db.execute("UPDATE praxis_meta SET value = '9' WHERE key = 'schemaVersion'");
    db.execute("UPDATE praxis_meta SET value = 'retired' WHERE key = 'snapshotState'");
    PraxisDatabaseSchema::create(db);
    EXPECT_EQ(db.queryOne("SELECT count(*) FROM praxis_meta").toInt(0), 3);
    EXPECT_EQ(db.queryOne("SELECT value FROM praxis_meta WHERE key = 'schemaVersion'").toString(0), "1");
    EXPECT_EQ(db.queryOne("SELECT value FROM praxis_meta WHERE key = 'activeReleaseId'").toString(0),
              "rel-1");
    EXPECT_EQ(db.queryOne("SELECT value FROM praxis_meta WHERE key = 'snapshotState'").toString(0),
              "retired");
}

TEST(PraxisDatabase, FileThatIsNoDatabasePassesSqlitesErrorAndStaysAsItWas) {
    QTemporaryDir dir;
    const QString path = dir.filePath("praxis.db");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    EXPECT_THROW(PraxisDatabase::openNow(path), framework::SqliteError);
    QFile again(path);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), QByteArray(4096, 'x'));
}

}  // namespace
}  // namespace qd::tessary::test
