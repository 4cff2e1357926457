#include "tessary/core/workspace/workspace_manager.h"

#include "framework/core/clock.h"
#include "framework/core/errors.h"
#include "tessary/core/logging.h"
#include "tessary/core/path/path_resolver.h"
#include "tessary/core/path/unified_path_service.h"
#include "tessary/core/session/models/session_message.h"
#include "tessary/data/storage/database_helper.h"

#include <QDir>
#include <QFileInfo>

namespace qd::tessary {

using framework::Json;

namespace {

struct SubdirRow {
    const char* name;
    const char* displayName;
    const char* description;
    bool autoCleanup;
    std::optional<qint64> maxAge;
    const char* iconName;
};

WorkspaceSubdirs subdirsOf(std::initializer_list<SubdirRow> rows) {
    WorkspaceSubdirs subdirs;
    for (const SubdirRow& row : rows) {
        WorkspaceSubdir subdir;
        subdir.name = QString::fromUtf8(row.name);
        subdir.displayName = QString::fromUtf8(row.displayName);
        subdir.description = QString::fromUtf8(row.description);
        subdir.autoCleanup = row.autoCleanup;
        subdir.maxAge = row.maxAge;
        subdir.iconName = QString::fromUtf8(row.iconName);
        subdirs.append({subdir.name, subdir});
    }
    return subdirs;
}

WorkspaceSubdirs supervisorSubdirs() {
    return subdirsOf({
        {"projects", "项目", "与具体客户无关的研究/项目工作", false, std::nullopt, "work"},
        {"templates", "模板库", "报告/文档/对话模板（AI 只读引用）", false, std::nullopt, "description"},
        {"exports", "导出", "跨客户汇总报告导出", false, std::nullopt, "file_download"},
        {"scratch", "草稿", "临时工作草稿", false, std::nullopt, "edit_note"},
    });
}

WorkspaceSubdirs userSubdirs() {
    return subdirsOf({
        {"artifacts", "AI产出物", "AI 生成的文件", false, std::nullopt, "auto_awesome"},
        {"cache", "临时缓存", "处理过程中的临时数据", true, 86400, "cached"},
    });
}

QuotaLimit userQuota() {
    QuotaLimit quota;
    quota.maxSize = 2147483648;
    quota.maxFileCount = 50000;
    quota.maxFileSize = 209715200;
    quota.warningThreshold = 90;
    return quota;
}

// Separators unified, "." and ".." components and doubled separators removed.
QString normalizedPath(const QString& path) {
    return QDir::cleanPath(QDir::fromNativeSeparators(path));
}

// Creates a folder with its parents when missing; IoError when it cannot.
bool ensureFolder(const QString& path) {
    if (QFileInfo(path).isDir()) {
        return false;
    }
    if (!QDir().mkpath(path)) {
        throw framework::IoError(QStringLiteral("The workspace folder cannot be created"), path);
    }
    return true;
}

Json withMetadata(Json metadata, const Json& additional) {
    if (additional.is_object()) {
        for (const auto& [key, value] : additional.items()) {
            metadata[key] = value;
        }
    }
    return metadata;
}

// Ready, created and modified now, not yet accessed, zero statistics, no client and no tags.
Workspace readyWorkspace(const QString& id, const QString& name, WorkspaceType type, const QString& path,
                         const QDateTime& now) {
    Workspace workspace;
    workspace.id = id;
    workspace.name = name;
    workspace.type = type;
    workspace.physicalPath = path;
    workspace.status = WorkspaceStatus::ready;
    workspace.createdAt = now;
    workspace.modifiedAt = now;
    return workspace;
}

QString optionalText(const std::optional<QString>& text) {
    return text.value_or(QStringLiteral("null"));
}

}  // namespace

WorkspaceManager& WorkspaceManager::instance() {
    static WorkspaceManager manager(UnifiedPathService::instance(), DatabaseHelper::instance(),
                                    framework::Clock::system());
    static const bool linked = (manager.setPathResolver(&PathResolver::instance()), true);
    Q_UNUSED(linked);
    return manager;
}

WorkspaceManager::WorkspaceManager(UnifiedPathService& paths, DatabaseHelper& database,
                                   framework::Clock& clock)
    : paths_(paths), database_(database), clock_(clock) {}

WorkspaceManager::~WorkspaceManager() = default;

QCoro::Task<> WorkspaceManager::initialize() {
    if (initialized_) {
        qCDebug(lcTessary) << "WorkspaceManager already initialized";
        co_return;
    }
    qCInfo(lcTessary) << "Initializing WorkspaceManager...";
    co_await loadRegistry();
    initialized_ = true;
    qCInfo(lcTessary).noquote() << QStringLiteral(
                                       "WorkspaceManager initialized (accountId: %1, workspaces: %2)")
                                       .arg(optionalText(accountId_))
                                       .arg(workspaces_.size());
}

QCoro::Task<> WorkspaceManager::setCurrentAccount(std::optional<QString> accountId) {
    if (accountId == accountId_) {
        co_return;
    }
    qCInfo(lcTessary).noquote() << "Switching account context: " + optionalText(accountId_) + " → " +
                                       optionalText(accountId);
    accountId_ = accountId;
    workspaces_.clear();
    current_.reset();
    co_await loadRegistry();
    if (!disposed_) {
        emit currentWorkspaceChanged(std::nullopt);
    }
}

QCoro::Task<> WorkspaceManager::loadRegistry() {
    qCDebug(lcTessary) << "Loading workspace registry...";
    const QList<Json> rows = co_await database_.queryWorkspaceRegistry(accountId_);
    for (const Json& row : rows) {
        try {
            registerWorkspace(Workspace::fromJson(row));
        } catch (const std::exception& error) {
            qCWarning(lcTessary).noquote()
                << "Failed to deserialize workspace from registry: " + QString::fromUtf8(error.what());
        }
    }
    qCInfo(lcTessary).noquote()
        << QStringLiteral("Loaded %1 workspaces from registry").arg(workspaces_.size());
}

QCoro::Task<> WorkspaceManager::saveRegistry() {
    qCDebug(lcTessary) << "Saving workspace registry...";
    const QList<Workspace> snapshot = workspaces_;
    const std::optional<QString> account = accountId_;
    try {
        for (const Workspace& workspace : snapshot) {
            co_await database_.upsertWorkspaceRegistry(workspace.toJson(), account);
        }
    } catch (const std::exception& error) {
        qCWarning(lcTessary).noquote()
            << "Failed to save workspace registry: " + QString::fromUtf8(error.what());
    }
}

void WorkspaceManager::registerWorkspace(const Workspace& workspace) {
    for (Workspace& registered : workspaces_) {
        if (registered.id == workspace.id) {
            registered = workspace;
            return;
        }
    }
    workspaces_.append(workspace);
}

void WorkspaceManager::registerWithPathResolver(const Workspace& workspace) {
    if (!resolver_) {
        return;
    }
    if (current_ && current_->id == workspace.id) {
        resolver_->setWorkspaceRoot(workspace.physicalPath);
    }
    if (workspace.isExternal) {
        resolver_->registerExternalDirectory(workspace.id, workspace.name, workspace.physicalPath,
                                             workspace.createdAt, true);
    }
}

QCoro::Task<Workspace> WorkspaceManager::createSupervisorWorkspace(QString accountId,
                                                                   std::optional<QString> displayName,
                                                                   Json additionalMetadata) {
    if (!initialized_) {
        co_await initialize();
    }
    const QString id = QStringLiteral("supervisor_") + accountId;
    if (const auto registered = getWorkspace(id)) {
        qCDebug(lcTessary).noquote() << "Supervisor workspace already registered: " + id;
        co_return *registered;
    }
    qCInfo(lcTessary).noquote() << "Creating supervisor workspace: " + id;
    paths_.initializeAccountDirectories(accountId);
    const QString path = paths_.getAccountWorkspaceDir(accountId);
    for (const SupervisorZone zone : {SupervisorZone::projects, SupervisorZone::templates,
                                      SupervisorZone::exports, SupervisorZone::scratch}) {
        if (ensureFolder(path + u'/' + supervisorZoneName(zone))) {
            qCDebug(lcTessary).noquote() << "Created supervisor zone: " + supervisorZoneName(zone);
        }
    }
    const QDateTime now = clock_.now();
    Workspace workspace = readyWorkspace(id, displayName.value_or(QStringLiteral("我的工作区")),
                                         WorkspaceType::supervisorProject, path, now);
    workspace.metadata["accountId"] = accountId.toStdString();
    workspace.metadata["createdAt"] = toIso8601(now).toStdString();
    workspace.metadata = withMetadata(std::move(workspace.metadata), additionalMetadata);
    workspace.subdirectories = supervisorSubdirs();

    registerWorkspace(workspace);
    co_await saveRegistry();
    registerWithPathResolver(workspace);
    qCInfo(lcTessary).noquote() << "✅ Supervisor workspace created: " + id + " → " + path;
    co_return workspace;
}

QCoro::Task<Workspace> WorkspaceManager::createUserWorkspace(Json additionalMetadata, QString directoryPath,
                                                             QString displayName) {
    if (!initialized_) {
        co_await initialize();
    }
    const QString path = normalizedPath(directoryPath);
    if (!QFileInfo(path).isDir()) {
        throw WorkspaceException(QStringLiteral("Directory does not exist: ") + path);
    }
    // Two workspaces made within one millisecond must not share an id (the later would replace
    // the earlier in the registry).
    qint64 stamp = clock_.nowMs();
    while (getWorkspace(QStringLiteral("user_%1").arg(stamp))) {
        ++stamp;
    }
    const QString id = QStringLiteral("user_%1").arg(stamp);
    qCInfo(lcTessary).noquote() << "Creating user workspace: " + id + " at " + path;
    for (const QString& subdir : {QString(), QStringLiteral("artifacts"), QStringLiteral("cache")}) {
        const QString folder = subdir.isEmpty() ? path : path + u'/' + subdir;
        if (ensureFolder(folder)) {
            qCInfo(lcTessary).noquote() << "Created directory: " + folder;
            if (!subdir.isEmpty()) {
                qCDebug(lcTessary).noquote() << "Created subdirectory: " + subdir;
            }
        }
    }
    const QDateTime now = clock_.now();
    Workspace workspace = readyWorkspace(id, displayName, WorkspaceType::userDefined, path, now);
    workspace.isExternal = true;
    workspace.metadata["sourcePath"] = directoryPath.toStdString();
    workspace.metadata["createdAt"] = toIso8601(now).toStdString();
    workspace.metadata = withMetadata(std::move(workspace.metadata), additionalMetadata);
    workspace.subdirectories = userSubdirs();
    workspace.quota = userQuota();

    registerWorkspace(workspace);
    co_await saveRegistry();
    registerWithPathResolver(workspace);
    qCInfo(lcTessary).noquote() << "✅ User workspace created: " + id;
    co_return workspace;
}

QCoro::Task<> WorkspaceManager::switchWorkspace(QString id) {
    const auto workspace = getWorkspace(id);
    if (!workspace) {
        throw WorkspaceException(QStringLiteral("Workspace not found"), id);
    }
    qCInfo(lcTessary).noquote() << "Switching to workspace: " + id;
    current_ = workspace;
    if (resolver_) {
        resolver_->setWorkspaceRoot(workspace->physicalPath);
        resolver_->setCurrentDirectory(workspace->physicalPath);
    }
    if (!disposed_) {
        emit currentWorkspaceChanged(current_);
    }
    qCInfo(lcTessary).noquote() << "✅ Switched to workspace: " + id;
    co_return;
}

std::optional<Workspace> WorkspaceManager::getWorkspace(const QString& id) const {
    for (const Workspace& workspace : workspaces_) {
        if (workspace.id == id) {
            return workspace;
        }
    }
    return std::nullopt;
}

void WorkspaceManager::reset() {
    initialized_ = false;
    current_.reset();
    workspaces_.clear();
    accountId_.reset();
}

void WorkspaceManager::dispose() {
    disposed_ = true;
}

}  // namespace qd::tessary
