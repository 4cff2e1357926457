#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <optional>

namespace qd::tessary {

// Where the agent runtime keeps its files on this host: one data root per backend environment
// (`<home>/.tessary/internal` or `.../external`), a directory tree per account under
// `<root>/accounts/<id>`, the shipped system components under `<root>/system` and a global cache.
// Derives everything from the environment (HOME, USERPROFILE, HOMEDRIVE/HOMEPATH), the platform's
// application-support folder and the internal-environment flag; holds nothing persistent. Path
// getters only join texts and never fail. UI thread only.
class UnifiedPathService {
public:
    // Reads the internal-environment flag at every root lookup.
    using InternalFlag = std::function<bool()>;

    // The process's service, following `Config::isInternal`.
    static UnifiedPathService& instance();

    explicit UnifiedPathService(InternalFlag isInternal);

    // The user's home, resolved once per cache lifetime; absent when no variable names one.
    std::optional<QString> homeDirectory();
    // HOME is set and lies in an application container ("Library/Containers").
    bool isSandboxed() const;

    QString getWritableBasePath();
    // `<base>/.tessary/<internal|external>`, rebuilt when the environment flag changed.
    QString getAppDataRoot();
    // The root as first cached: component lookups keep it until clearCache().
    QString getPlatformBasePath();

    QString getAccountsRoot();
    QString getAccountDir(const QString& accountId);
    QString getAccountProfileDir(const QString& accountId);
    QString getAccountPluginsDir(const QString& accountId);
    QString getAccountAgentsDir(const QString& accountId);
    QString getAccountSkillsDir(const QString& accountId);
    QString getAccountScenariosDir(const QString& accountId);
    QString getAccountWorkspaceDir(const QString& accountId);
    QString getAccountKnowledgeBasesDir(const QString& accountId);
    QString getKnowledgeBaseDir(const QString& accountId, const QString& kbId);
    QString getClientsDir(const QString& accountId);
    // `<accountDir>/<id>_v3.db`.
    QString getAccountDatabasePath(const QString& accountId);

    QString getSystemDir();
    QString getSystemPluginsDir();
    QString getGlobalCacheDir();
    QString getComponentDirectory(const QString& name);
    QString getSkillDirectory();
    QString getPluginDirectory();

    // Creates the account tree (owner-only folders) and the global cache. Keys in order:
    // "accountDir", "profileDir", "pluginsDir", "agentsDir", "skillsDir", "scenariosDir",
    // "workspaceDir", "knowledgeBasesDir", "clientsDir", then "globalCacheDir" unless the cache
    // could not be made. A folder that failed its write probe is still listed.
    QList<QPair<QString, QString>> initializeAccountDirectories(const QString& accountId);

    // Creates the folder (missing parents too, each 0700) and proves it writable with a probe file.
    bool ensureDirectoryExists(const QString& path);

    void clearCache();

private:
    QString fallbackPath() const;

    InternalFlag isInternal_;
    std::optional<QString> home_;
    bool homeResolved_ = false;
    QString writableBase_;
    QString platformBase_;
    QString appDataRoot_;
    QString rootEnvironment_;
};

// Creates `path` and its missing parents, each new folder readable only by its owner. Existing
// folders are left as they are. False when a folder could not be made.
bool makePrivateDirectories(const QString& path);

}  // namespace qd::tessary
