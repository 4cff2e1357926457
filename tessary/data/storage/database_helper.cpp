#include "tessary/data/storage/database_helper.h"

#include "framework/core/errors.h"
#include "framework/core/json_parse.h"
#include "framework/data/local/local_database.h"
#include "framework/storage/sqlite_database.h"
#include "tessary/core/logging.h"
#include "tessary/core/path/unified_path_service.h"

#include <QFileInfo>

namespace qd::tessary {

using framework::Json;
using framework::SqliteDatabase;

namespace {

constexpr char kSchema[] = R"sql(
CREATE TABLE IF NOT EXISTS patients (
    id TEXT PRIMARY KEY, name TEXT NOT NULL, type TEXT NOT NULL, medical_record_no TEXT, study_id TEXT,
    gender TEXT, birth_date TEXT, phone TEXT, email TEXT, address TEXT, emergency_contact TEXT,
    emergency_phone TEXT, allergies TEXT, medications TEXT, diagnoses TEXT, created_at INTEGER NOT NULL,
    updated_at INTEGER NOT NULL, is_active INTEGER NOT NULL DEFAULT 1, notes TEXT, tags TEXT);
CREATE TABLE IF NOT EXISTS patient_demographics (
    id TEXT PRIMARY KEY, patient_id TEXT NOT NULL, occupation TEXT, education TEXT, marital_status TEXT,
    income_level TEXT, insurance_type TEXT,
    FOREIGN KEY (patient_id) REFERENCES patients(id) ON DELETE CASCADE);
CREATE TABLE IF NOT EXISTS patient_medical_info (
    id TEXT PRIMARY KEY, patient_id TEXT NOT NULL, blood_type TEXT, height REAL, weight REAL, allergies TEXT,
    medications TEXT, diagnoses TEXT, surgeries TEXT, family_history TEXT,
    FOREIGN KEY (patient_id) REFERENCES patients(id) ON DELETE CASCADE);
CREATE TABLE IF NOT EXISTS tasks (
    id TEXT PRIMARY KEY, patient_id TEXT NOT NULL REFERENCES patients(id) ON DELETE CASCADE,
    title TEXT NOT NULL, type TEXT NOT NULL, status TEXT NOT NULL, priority INTEGER NOT NULL, description TEXT,
    progress REAL NOT NULL DEFAULT 0.0, tags TEXT, created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL,
    completed_at INTEGER, estimated_hours REAL, actual_hours REAL, assigned_to TEXT,
    is_archived INTEGER NOT NULL DEFAULT 0, notes TEXT);
CREATE TABLE IF NOT EXISTS task_configs (
    id TEXT PRIMARY KEY, task_id TEXT NOT NULL, config_key TEXT NOT NULL, config_value TEXT,
    FOREIGN KEY (task_id) REFERENCES tasks(id) ON DELETE CASCADE);
CREATE TABLE IF NOT EXISTS task_outputs (
    id TEXT PRIMARY KEY, task_id TEXT NOT NULL, type TEXT NOT NULL, title TEXT NOT NULL, description TEXT,
    content TEXT, file_path TEXT, metadata TEXT, created_at INTEGER NOT NULL,
    FOREIGN KEY (task_id) REFERENCES tasks(id) ON DELETE CASCADE);
CREATE TABLE IF NOT EXISTS task_history (
    id TEXT PRIMARY KEY, task_id TEXT NOT NULL, action TEXT NOT NULL, from_status TEXT, to_status TEXT,
    description TEXT, created_at INTEGER NOT NULL, created_by TEXT,
    FOREIGN KEY (task_id) REFERENCES tasks(id) ON DELETE CASCADE);
CREATE TABLE IF NOT EXISTS messages (
    id TEXT PRIMARY KEY, task_id TEXT NOT NULL, role TEXT NOT NULL, content TEXT NOT NULL,
    timestamp INTEGER NOT NULL, provider_id TEXT, model_id TEXT, tokens_used INTEGER, metadata TEXT,
    FOREIGN KEY (task_id) REFERENCES tasks(id) ON DELETE CASCADE);
CREATE TABLE IF NOT EXISTS workspace_files (
    id TEXT PRIMARY KEY, name TEXT NOT NULL, path TEXT NOT NULL, type TEXT NOT NULL, mime_type TEXT,
    size INTEGER, is_directory INTEGER NOT NULL DEFAULT 0,
    task_id TEXT REFERENCES tasks(id) ON DELETE SET NULL,
    patient_id TEXT REFERENCES patients(id) ON DELETE SET NULL,
    created_at INTEGER NOT NULL, modified_at INTEGER, content TEXT, preview_url TEXT, thumbnail_url TEXT,
    tags TEXT, is_ai_generated INTEGER NOT NULL DEFAULT 0, metadata TEXT);
CREATE TABLE IF NOT EXISTS workspaces (
    id TEXT PRIMARY KEY, account_id TEXT, client_user_id INTEGER, client_archive_id INTEGER,
    data TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS idx_workspaces_account_id ON workspaces(account_id);
CREATE INDEX IF NOT EXISTS idx_workspaces_client ON workspaces(client_user_id, client_archive_id);
CREATE INDEX IF NOT EXISTS idx_patients_name ON patients(name);
CREATE INDEX IF NOT EXISTS idx_patients_type ON patients(type);
CREATE INDEX IF NOT EXISTS idx_patients_created_at ON patients(created_at);
CREATE INDEX IF NOT EXISTS idx_tasks_patient_id ON tasks(patient_id);
CREATE INDEX IF NOT EXISTS idx_tasks_status ON tasks(status);
CREATE INDEX IF NOT EXISTS idx_tasks_type ON tasks(type);
CREATE INDEX IF NOT EXISTS idx_tasks_created_at ON tasks(created_at);
CREATE INDEX IF NOT EXISTS idx_tasks_updated_at ON tasks(updated_at);
CREATE INDEX IF NOT EXISTS idx_task_outputs_task_id ON task_outputs(task_id);
CREATE INDEX IF NOT EXISTS idx_task_outputs_type ON task_outputs(type);
CREATE INDEX IF NOT EXISTS idx_task_history_task_id ON task_history(task_id);
CREATE INDEX IF NOT EXISTS idx_task_history_created_at ON task_history(created_at);
CREATE INDEX IF NOT EXISTS idx_messages_task_id ON messages(task_id);
CREATE INDEX IF NOT EXISTS idx_messages_timestamp ON messages(timestamp);
CREATE INDEX IF NOT EXISTS idx_workspace_files_task_id ON workspace_files(task_id);
CREATE INDEX IF NOT EXISTS idx_workspace_files_patient_id ON workspace_files(patient_id);
CREATE INDEX IF NOT EXISTS idx_workspace_files_type ON workspace_files(type);
CREATE INDEX IF NOT EXISTS idx_workspace_files_path ON workspace_files(path);
)sql";

// "userId" / "profileId" of the metadata: an integer, or absent. Another kind of value is an error.
std::optional<qint64> metadataInteger(const Json& metadata, const char* key) {
    const auto it = metadata.find(key);
    if (it == metadata.end() || it->is_null()) {
        return std::nullopt;
    }
    if (!it->is_number_integer()) {
        throw framework::JsonError(QStringLiteral("metadata.%1 is not an integer").arg(QLatin1String(key)),
                                   QStringLiteral("metadata.") + QLatin1String(key));
    }
    return it->get<qint64>();
}

}  // namespace

DatabaseHelper& DatabaseHelper::instance() {
    static DatabaseHelper helper(UnifiedPathService::instance());
    return helper;
}

DatabaseHelper::DatabaseHelper(UnifiedPathService& paths) : paths_(paths) {}

DatabaseHelper::~DatabaseHelper() = default;

QCoro::Task<std::shared_ptr<SqliteDatabase>> DatabaseHelper::database() {
    if (handle_) {
        co_return std::shared_ptr<SqliteDatabase>(handle_);
    }
    co_return co_await openCurrent();
}

QCoro::Task<std::shared_ptr<SqliteDatabase>> DatabaseHelper::openCurrent() {
    QString path;
    if (accountPath_) {
        path = *accountPath_;
    } else {
        path = co_await framework::getDirectory() + QStringLiteral("/velfx.db");
    }
    qCInfo(lcTessary).noquote() << "Initializing database at: " + path;
    auto handle = std::make_shared<SqliteDatabase>(co_await framework::openSqliteDatabase(path));
    qCInfo(lcTessary) << "Creating database tables";
    handle->transaction([&] { handle->exec(kSchema); });
    qCDebug(lcTessary) << "Database indexes created successfully";
    qCInfo(lcTessary) << "Database tables created successfully";
    handle_ = handle;
    co_return handle;
}

QCoro::Task<> DatabaseHelper::initForAccount(QString accountId) {
    const QString path = paths_.getAccountDatabasePath(accountId);
    if (accountPath_ == path && handle_) {
        qCDebug(lcTessary).noquote() << "DatabaseHelper: already using DB for account " + accountId;
        co_return;
    }
    handle_.reset();
    const QString folder = QFileInfo(path).path();
    if (!makePrivateDirectories(folder)) {
        throw framework::IoError(QStringLiteral("The account database folder cannot be created"), folder);
    }
    accountPath_ = path;
    qCInfo(lcTessary).noquote() << "DatabaseHelper: switching to account DB → " + path;
    co_await database();
}

QCoro::Task<> DatabaseHelper::resetAccount() {
    if (accountPath_ || handle_) {
        handle_.reset();
        accountPath_.reset();
        qCInfo(lcTessary) << "DatabaseHelper: reset to legacy database";
    }
    co_return;
}

void DatabaseHelper::close() {
    handle_.reset();
    accountPath_.reset();
}

QCoro::Task<> DatabaseHelper::upsertWorkspaceRegistry(Json workspaceJson, std::optional<QString> accountId) {
    try {
        const auto db = co_await database();
        const QString id = QString::fromStdString(workspaceJson.at("id").get<std::string>());
        std::optional<qint64> userId;
        std::optional<qint64> profileId;
        if (const auto metadata = workspaceJson.find("metadata");
            metadata != workspaceJson.end() && metadata->is_object()) {
            userId = metadataInteger(*metadata, "userId");
            profileId = metadataInteger(*metadata, "profileId");
        }
        db->execute(
            "INSERT OR REPLACE INTO workspaces (id, account_id, client_user_id, client_archive_id, data) "
            "VALUES (?, ?, ?, ?, ?)",
            id, accountId, userId, profileId, QString::fromStdString(workspaceJson.dump()));
    } catch (const std::exception& error) {
        qCWarning(lcTessary).noquote()
            << "Failed to upsert workspace registry: " + QString::fromUtf8(error.what());
        throw;
    }
}

QCoro::Task<QList<Json>> DatabaseHelper::queryWorkspaceRegistry(std::optional<QString> accountId) {
    try {
        const auto db = co_await database();
        const QList<framework::SqliteRow> rows =
            accountId ? db->query("SELECT data FROM workspaces WHERE account_id = ?", *accountId)
                      : db->query("SELECT data FROM workspaces");
        QList<Json> workspaces;
        for (const framework::SqliteRow& row : rows) {
            framework::JsonParseFailure failure;
            Json json = framework::parseJson(row.toString(0).toStdString(), &failure);
            if (json.is_discarded() || !json.is_object()) {
                throw framework::JsonError(
                    QStringLiteral("a registry row is not a JSON object (%1)")
                        .arg(json.is_discarded() ? failure.describe() : QStringLiteral("other value")));
            }
            workspaces.append(std::move(json));
        }
        co_return workspaces;
    } catch (const std::exception& error) {
        qCWarning(lcTessary).noquote()
            << "Failed to query workspace registry: " + QString::fromUtf8(error.what());
    }
    co_return QList<Json>{};
}

}  // namespace qd::tessary
