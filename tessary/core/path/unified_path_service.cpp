#include "tessary/core/path/unified_path_service.h"

#include "framework/config/config.h"
#include "tessary/core/logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace qd::tessary {

namespace {

QString join(const QString& base, const QString& part) {
    return base + u'/' + part;
}

std::optional<QString> environmentValue(const char* name) {
    if (!qEnvironmentVariableIsSet(name)) {
        return std::nullopt;
    }
    return qEnvironmentVariable(name);
}

QString environmentWord(bool internal) {
    return internal ? QStringLiteral("internal") : QStringLiteral("external");
}

}  // namespace

bool makePrivateDirectories(const QString& path) {
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    QStringList missing;
    QString current = clean;
    while (!QFileInfo(current).isDir()) {
        if (QFileInfo::exists(current)) {
            return false;  // a file stands where a folder should be
        }
        missing.prepend(current);
        const QString parent = QFileInfo(current).path();
        if (parent == current) {
            break;
        }
        current = parent;
    }
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    for (const QString& folder : std::as_const(missing)) {
        if (!QDir().mkdir(folder, ownerOnly) && !QFileInfo(folder).isDir()) {
            return false;
        }
    }
    return true;
}

UnifiedPathService& UnifiedPathService::instance() {
    static UnifiedPathService service([] { return framework::Config::isInternal; });
    return service;
}

UnifiedPathService::UnifiedPathService(InternalFlag isInternal) : isInternal_(std::move(isInternal)) {}

std::optional<QString> UnifiedPathService::homeDirectory() {
    if (homeResolved_) {
        return home_;
    }
    homeResolved_ = true;
    if (auto home = environmentValue("HOME")) {
        home_ = home;
    } else if (auto profile = environmentValue("USERPROFILE")) {
        home_ = profile;
    } else if (auto homePath = environmentValue("HOMEPATH")) {
        home_ = environmentValue("HOMEDRIVE").value_or(QStringLiteral("C:")) + *homePath;
    } else {
        qCCritical(lcTessary) << "Could not determine home directory";
        return home_;
    }
    qCDebug(lcTessary).noquote() << "Resolved home directory: " + *home_;
    return home_;
}

bool UnifiedPathService::isSandboxed() const {
    const auto home = environmentValue("HOME");
    return home && home->contains(QStringLiteral("Library/Containers"));
}

QString UnifiedPathService::fallbackPath() const {
    const QString support = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (support.isEmpty()) {
        qCWarning(lcTessary).noquote()
            << "Could not get app support directory: the platform names no application-support folder";
        return QDir::currentPath();
    }
    return support;
}

QString UnifiedPathService::getWritableBasePath() {
    if (!writableBase_.isEmpty()) {
        return writableBase_;
    }
    writableBase_ = homeDirectory().value_or(fallbackPath());
    qCInfo(lcTessary).noquote() << "Writable base path: " + writableBase_ +
                                       " (sandboxed: " + (isSandboxed() ? "true" : "false") + ")";
    return writableBase_;
}

QString UnifiedPathService::getAppDataRoot() {
    const QString word = environmentWord(isInternal_ && isInternal_());
    if (!appDataRoot_.isEmpty() && rootEnvironment_ == word) {
        return appDataRoot_;
    }
    const QString base = isSandboxed() ? homeDirectory().value_or(fallbackPath()) : getWritableBasePath();
    appDataRoot_ = join(join(base, QStringLiteral(".tessary")), word);
    rootEnvironment_ = word;
    qCInfo(lcTessary).noquote() << "App data root: " + appDataRoot_ + " (netPath=" + word + ")";
    return appDataRoot_;
}

QString UnifiedPathService::getPlatformBasePath() {
    if (platformBase_.isEmpty()) {
        platformBase_ = getAppDataRoot();
        qCDebug(lcTessary).noquote() << "Platform base path: " + platformBase_;
    }
    return platformBase_;
}

QString UnifiedPathService::getAccountsRoot() {
    return join(getAppDataRoot(), QStringLiteral("accounts"));
}

QString UnifiedPathService::getAccountDir(const QString& accountId) {
    return join(getAccountsRoot(), accountId);
}

QString UnifiedPathService::getAccountProfileDir(const QString& accountId) {
    return join(getAccountDir(accountId), QStringLiteral(".profile"));
}

QString UnifiedPathService::getAccountPluginsDir(const QString& accountId) {
    return join(getAccountDir(accountId), QStringLiteral("plugins"));
}

QString UnifiedPathService::getAccountAgentsDir(const QString& accountId) {
    return join(getAccountDir(accountId), QStringLiteral("agents"));
}

QString UnifiedPathService::getAccountSkillsDir(const QString& accountId) {
    return join(getAccountDir(accountId), QStringLiteral("skills"));
}

QString UnifiedPathService::getAccountScenariosDir(const QString& accountId) {
    return join(getAccountDir(accountId), QStringLiteral("scenarios"));
}

QString UnifiedPathService::getAccountWorkspaceDir(const QString& accountId) {
    return join(getAccountDir(accountId), QStringLiteral("workspace"));
}

QString UnifiedPathService::getAccountKnowledgeBasesDir(const QString& accountId) {
    return join(getAccountDir(accountId), QStringLiteral("kbs"));
}

QString UnifiedPathService::getKnowledgeBaseDir(const QString& accountId, const QString& kbId) {
    return join(getAccountKnowledgeBasesDir(accountId), kbId);
}

QString UnifiedPathService::getClientsDir(const QString& accountId) {
    return join(getAccountDir(accountId), QStringLiteral("clients"));
}

QString UnifiedPathService::getAccountDatabasePath(const QString& accountId) {
    return join(getAccountDir(accountId), accountId + QStringLiteral("_v3.db"));
}

QString UnifiedPathService::getSystemDir() {
    return join(getAppDataRoot(), QStringLiteral("system"));
}

QString UnifiedPathService::getSystemPluginsDir() {
    return join(getSystemDir(), QStringLiteral("plugins"));
}

QString UnifiedPathService::getGlobalCacheDir() {
    return join(getAppDataRoot(), QStringLiteral("cache"));
}

QString UnifiedPathService::getComponentDirectory(const QString& name) {
    return join(join(getPlatformBasePath(), QStringLiteral("system")), name);
}

QString UnifiedPathService::getSkillDirectory() {
    return getComponentDirectory(QStringLiteral("skills"));
}

QString UnifiedPathService::getPluginDirectory() {
    return getComponentDirectory(QStringLiteral("plugins"));
}

QList<QPair<QString, QString>> UnifiedPathService::initializeAccountDirectories(const QString& accountId) {
    const QList<QPair<QString, QString>> tree{
        {QStringLiteral("accountDir"), getAccountDir(accountId)},
        {QStringLiteral("profileDir"), getAccountProfileDir(accountId)},
        {QStringLiteral("pluginsDir"), getAccountPluginsDir(accountId)},
        {QStringLiteral("agentsDir"), getAccountAgentsDir(accountId)},
        {QStringLiteral("skillsDir"), getAccountSkillsDir(accountId)},
        {QStringLiteral("scenariosDir"), getAccountScenariosDir(accountId)},
        {QStringLiteral("workspaceDir"), getAccountWorkspaceDir(accountId)},
        {QStringLiteral("knowledgeBasesDir"), getAccountKnowledgeBasesDir(accountId)},
        {QStringLiteral("clientsDir"), getClientsDir(accountId)},
    };
    QList<QPair<QString, QString>> result;
    for (const auto& [key, path] : tree) {
        ensureDirectoryExists(path);
        result.append({key, path});
    }
    const QString cache = getGlobalCacheDir();
    if (makePrivateDirectories(cache)) {
        result.append({QStringLiteral("globalCacheDir"), cache});
    } else {
        qCWarning(lcTessary).noquote()
            << "Could not create globalCacheDir: the folder cannot be made at " + cache;
    }
    qCInfo(lcTessary).noquote() << "Account directories initialized for: " + accountId;
    return result;
}

bool UnifiedPathService::ensureDirectoryExists(const QString& path) {
    const bool existed = QFileInfo(path).isDir();
    QString failure;
    if (!existed && !makePrivateDirectories(path)) {
        failure = QStringLiteral("cannot create the folder");
    } else {
        if (!existed) {
            qCDebug(lcTessary).noquote() << "Created directory: " + path;
        }
        QFile probe(join(path, QStringLiteral(".write_test")));
        if (!probe.open(QIODevice::WriteOnly | QIODevice::Truncate) || probe.write("test") != 4) {
            failure = probe.errorString();
        }
        probe.close();
        if (probe.exists() && !probe.remove() && failure.isEmpty()) {
            failure = probe.errorString();
        }
    }
    if (!failure.isEmpty()) {
        qCCritical(lcTessary).noquote()
            << "Failed to ensure directory exists: " + path + " (" + failure + ")";
        return false;
    }
    return true;
}

void UnifiedPathService::clearCache() {
    home_.reset();
    homeResolved_ = false;
    writableBase_.clear();
    platformBase_.clear();
    appDataRoot_.clear();
    rootEnvironment_.clear();
    qCDebug(lcTessary) << "Path cache cleared";
}

}  // namespace qd::tessary
