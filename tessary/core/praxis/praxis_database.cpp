#include "tessary/core/praxis/praxis_database.h"

#include "framework/storage/sqlite_database.h"
#include "tessary/core/praxis/praxis_worker.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStringList>

namespace qd::tessary {

using framework::SqliteDatabase;

namespace {

const char* const kRequiredTables[] = {
    "praxis_meta",     "praxis_resources",          "praxis_resource_relations",
    "praxis_rules",    "praxis_evidence_documents", "praxis_evidence_sections",
    "praxis_bindings", "praxis_resource_fts",       "praxis_evidence_fts",
};

}  // namespace

QString PraxisDatabaseSchemaException::toString() const {
    return QStringLiteral("PraxisDatabaseSchemaException: ") + message();
}

QString PraxisDatabaseIntegrityException::toString() const {
    return QStringLiteral("PraxisDatabaseIntegrityException: ") + message();
}

void PraxisDatabaseSchema::create(SqliteDatabase& connection) {
    connection.exec("PRAGMA foreign_keys = ON");
    connection.exec(R"sql(
CREATE TABLE IF NOT EXISTS praxis_meta (
  key TEXT PRIMARY KEY,
  value TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS praxis_resources (
  resource_id TEXT PRIMARY KEY,
  resource_type TEXT NOT NULL,
  resource_subtype TEXT,
  name TEXT NOT NULL,
  aliases_json TEXT NOT NULL DEFAULT '[]',
  tags_json TEXT NOT NULL DEFAULT '[]',
  scope_json TEXT NOT NULL DEFAULT '{}',
  payload_json TEXT NOT NULL DEFAULT '{}',
  evidence_json TEXT NOT NULL DEFAULT '[]',
  summary TEXT,
  indications TEXT,
  resource_version INTEGER NOT NULL,
  lifecycle_status TEXT NOT NULL,
  review_status TEXT NOT NULL,
  updated_at TEXT NOT NULL,
  release_id TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS praxis_resource_relations (
  relation_id TEXT PRIMARY KEY,
  source_resource_id TEXT NOT NULL REFERENCES praxis_resources(resource_id) ON DELETE CASCADE,
  target_resource_id TEXT NOT NULL REFERENCES praxis_resources(resource_id) ON DELETE CASCADE,
  relation_type TEXT NOT NULL,
  sort_order INTEGER NOT NULL DEFAULT 0,
  is_required INTEGER NOT NULL DEFAULT 0,
  condition_json TEXT
);
CREATE TABLE IF NOT EXISTS praxis_rules (
  rule_id TEXT PRIMARY KEY,
  rule_type TEXT NOT NULL,
  severity TEXT NOT NULL,
  expression TEXT NOT NULL,
  message TEXT NOT NULL,
  resource_ids_json TEXT NOT NULL DEFAULT '[]',
  evidence_json TEXT NOT NULL DEFAULT '[]',
  rule_version INTEGER NOT NULL DEFAULT 1
);
CREATE TABLE IF NOT EXISTS praxis_evidence_documents (
  evidence_id TEXT PRIMARY KEY,
  resource_id TEXT NOT NULL REFERENCES praxis_resources(resource_id) ON DELETE CASCADE,
  evidence_type TEXT NOT NULL,
  title TEXT NOT NULL,
  authors_json TEXT NOT NULL DEFAULT '[]',
  organization TEXT,
  journal TEXT,
  doi TEXT,
  pmid TEXT,
  publication_year INTEGER,
  edition TEXT,
  recommendation_grade TEXT,
  evidence_level TEXT,
  license_status TEXT NOT NULL,
  extraction_status TEXT NOT NULL,
  source_url TEXT,
  file_checksum TEXT,
  version INTEGER NOT NULL DEFAULT 1,
  release_id TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS praxis_evidence_sections (
  section_id TEXT PRIMARY KEY,
  evidence_id TEXT NOT NULL REFERENCES praxis_evidence_documents(evidence_id) ON DELETE CASCADE,
  section_key TEXT NOT NULL,
  heading TEXT,
  content TEXT NOT NULL,
  text_hash TEXT NOT NULL,
  page_start INTEGER,
  page_end INTEGER,
  paragraph_start INTEGER,
  paragraph_end INTEGER,
  evidence_level TEXT,
  recommendation_grade TEXT,
  version INTEGER NOT NULL DEFAULT 1,
  release_id TEXT NOT NULL DEFAULT '',
  UNIQUE (evidence_id, section_key, version)
);
CREATE TABLE IF NOT EXISTS praxis_bindings (
  binding_id TEXT PRIMARY KEY,
  resource_id TEXT NOT NULL REFERENCES praxis_resources(resource_id) ON DELETE CASCADE,
  resource_version INTEGER NOT NULL,
  target_system TEXT NOT NULL,
  target_type TEXT NOT NULL,
  target_key_json TEXT NOT NULL,
  adapter_version TEXT NOT NULL,
  binding_status TEXT NOT NULL
);
CREATE VIRTUAL TABLE IF NOT EXISTS praxis_resource_fts USING fts5(
  resource_id UNINDEXED, name, aliases, tags, summary, indications
);
CREATE VIRTUAL TABLE IF NOT EXISTS praxis_evidence_fts USING fts5(
  evidence_id UNINDEXED, title, authors, organization, keywords, abstract, section_title, excerpt
);
CREATE INDEX IF NOT EXISTS idx_praxis_bindings_resource ON praxis_bindings (resource_id, resource_version);
CREATE INDEX IF NOT EXISTS idx_praxis_resources_type ON praxis_resources (resource_type, resource_subtype);
CREATE INDEX IF NOT EXISTS idx_praxis_resources_release ON praxis_resources (release_id);
CREATE INDEX IF NOT EXISTS idx_praxis_relations_source ON praxis_resource_relations (source_resource_id, sort_order);
CREATE INDEX IF NOT EXISTS idx_praxis_evidence_type ON praxis_evidence_documents (evidence_type, publication_year);
CREATE INDEX IF NOT EXISTS idx_praxis_sections_evidence ON praxis_evidence_sections (evidence_id, section_key);
INSERT OR REPLACE INTO praxis_meta (key, value) VALUES ('schemaVersion', '1');
INSERT OR IGNORE INTO praxis_meta (key, value) VALUES ('activeReleaseId', '');
INSERT OR IGNORE INTO praxis_meta (key, value) VALUES ('snapshotState', 'active');
PRAGMA user_version = 1;
)sql");
}

PraxisDatabase::PraxisDatabase(std::shared_ptr<SqliteDatabase> connection)
    : connection_(std::move(connection)) {}
PraxisDatabase::PraxisDatabase(PraxisDatabase&&) noexcept = default;
PraxisDatabase& PraxisDatabase::operator=(PraxisDatabase&&) noexcept = default;
PraxisDatabase::~PraxisDatabase() = default;

SqliteDatabase& PraxisDatabase::connection() const {
    if (!connection_) {
        throw framework::Error(QStringLiteral("The Praxis database is closed"));
    }
    return *connection_;
}

PraxisDatabase PraxisDatabase::openNow(const QString& path) {
    const QString parent = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(parent)) {
        throw framework::IoError(QStringLiteral("Cannot create the folder of the Praxis database"), parent);
    }
    PraxisDatabase database(std::make_shared<SqliteDatabase>(SqliteDatabase::open(path)));
    // On failure the object, and with it the connection, goes away here.
    database.initializeNow();
    return database;
}

QCoro::Task<std::shared_ptr<PraxisDatabase>> PraxisDatabase::open(QString path) {
    return runInWorker<std::shared_ptr<PraxisDatabase>>(
        [path] { return std::make_shared<PraxisDatabase>(openNow(path)); });
}

int PraxisDatabase::pragmaUserVersion() const {
    const auto row = connection().queryOptional("PRAGMA user_version");
    return row ? row->toInt(0) : 0;
}

void PraxisDatabase::migrate(int from) {
    if (from == 0) {
        PraxisDatabaseSchema::create(connection());
        return;
    }
    throw PraxisDatabaseSchemaException(QStringLiteral("No migration registered from %1 to %2")
                                            .arg(from)
                                            .arg(PraxisDatabaseSchema::kVersion));
}

void PraxisDatabase::initializeNow() {
    const int version = pragmaUserVersion();
    if (version > PraxisDatabaseSchema::kVersion) {
        throw PraxisDatabaseSchemaException(
            QStringLiteral("Database schema %1 is newer than supported version %2")
                .arg(version)
                .arg(PraxisDatabaseSchema::kVersion));
    }
    if (version == 0) {
        PraxisDatabaseSchema::create(connection());
    } else if (version < 0) {
        migrate(version);
    } else {
        verifyIntegrityNow();
    }
}

std::optional<QString> PraxisDatabase::meta(const QString& key) const {
    const auto row = connection().queryOptional("SELECT value FROM praxis_meta WHERE key = ?", key);
    if (!row) {
        return std::nullopt;
    }
    return row->toString(0);
}

void PraxisDatabase::verifyIntegrityNow() {
    SqliteDatabase& db = connection();
    QSet<QString> tables;
    for (const auto& row : db.query("SELECT name FROM sqlite_schema WHERE type = 'table'")) {
        tables.insert(row.toString(0));
    }
    QStringList missing;
    for (const char* table : kRequiredTables) {
        if (!tables.contains(QLatin1String(table))) {
            missing.append(QLatin1String(table));
        }
    }
    if (!missing.isEmpty()) {
        throw PraxisDatabaseIntegrityException(QStringLiteral("Missing Praxis tables: ") +
                                               missing.join(QStringLiteral(", ")));
    }
    const auto integrity = db.queryOptional("PRAGMA integrity_check");
    if (!integrity || integrity->value(0) != framework::SqlValue(QStringLiteral("ok"))) {
        throw PraxisDatabaseIntegrityException(QStringLiteral("SQLite integrity_check failed"));
    }
    if (db.queryOptional("PRAGMA foreign_key_check")) {
        throw PraxisDatabaseIntegrityException(QStringLiteral("Foreign-key references are invalid"));
    }
    // A damaged full-text table raises SQLite's own error here.
    db.queryOptional("SELECT rowid FROM praxis_resource_fts LIMIT 1");
    db.queryOptional("SELECT rowid FROM praxis_evidence_fts LIMIT 1");
}

void PraxisDatabase::verifySnapshotNow(const std::optional<QString>& expectedReleaseId) {
    verifyIntegrityNow();
    const std::optional<QString> active = meta(QStringLiteral("activeReleaseId"));
    if (!active || active->trimmed().isEmpty()) {
        throw PraxisDatabaseIntegrityException(QStringLiteral("Active release is empty"));
    }
    if (expectedReleaseId && *expectedReleaseId != *active) {
        throw PraxisDatabaseIntegrityException(
            QStringLiteral("Active release %1 does not match %2").arg(*active, *expectedReleaseId));
    }
    if (connection().queryOptional("SELECT 1 FROM praxis_resources WHERE release_id IS NOT ? LIMIT 1",
                                   *active)) {
        throw PraxisDatabaseIntegrityException(QStringLiteral("Resource release mismatch"));
    }
}

// The asynchronous calls hand the worker the shared connection, never `this`.
QCoro::Task<> PraxisDatabase::initialize() {
    return runInWorkerVoid([connection = connection_] { PraxisDatabase(connection).initializeNow(); });
}

QCoro::Task<> PraxisDatabase::verifyIntegrity() {
    return runInWorkerVoid([connection = connection_] { PraxisDatabase(connection).verifyIntegrityNow(); });
}

QCoro::Task<> PraxisDatabase::verifySnapshot(std::optional<QString> expectedReleaseId) {
    return runInWorkerVoid([connection = connection_, expectedReleaseId] {
        PraxisDatabase(connection).verifySnapshotNow(expectedReleaseId);
    });
}

void PraxisDatabase::dispose() {
    connection_.reset();
}

}  // namespace qd::tessary
