#pragma once

#include "framework/core/keyed_async_lock.h"
#include "tessary/core/path/path_resolver_link.h"
#include "tessary/core/path/unified_path_service.h"
#include "tessary/core/sandbox/account_bootstrap.h"
#include "tessary/core/workspace/workspace_manager.h"
#include "tessary/data/storage/database_helper.h"
#include "testing/fake_clock.h"
#include "testing/temp_home.h"

#include <QStringList>

namespace qd::tessary::test {

// Records what the path resolver is told.
class RecordingResolver : public PathResolverLink {
public:
    void setCurrentAccount(const std::optional<QString>& accountId) override {
        calls << "account " + accountId.value_or("none");
    }
    void setWorkspaceRoot(const QString& root) override { calls << "root " + root; }
    void setCurrentDirectory(const QString& directory) override { calls << "cwd " + directory; }
    void registerExternalDirectory(const QString& id, const QString&, const QString& physicalPath,
                                   const QDateTime&, bool isPersistent) override {
        calls << "external " + id + " " + physicalPath + (isPersistent ? " persistent" : "");
    }

    QStringList calls;
};

// One agent runtime of its own in a temporary home: paths, account database, workspaces.
struct AgentHome {
    AgentHome() { workspaces.setPathResolver(&resolver); }

    AccountRuntime runtime() { return {&paths, &database, &workspaces, &resolver, &lock}; }
    QString accountDir(const QString& id) { return paths.getAccountDir(id); }

    qd::test::TempHome home;
    qd::test::FakeClock clock;
    UnifiedPathService paths{[] { return false; }};
    DatabaseHelper database{paths};
    WorkspaceManager workspaces{paths, database, clock};
    RecordingResolver resolver;
    framework::KeyedAsyncLock lock;
};

}  // namespace qd::tessary::test
