#pragma once

#include "tessary/core/scenario/runtime/scenario_run.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qd::tessary {

class UnifiedPathService;

// The app data root of the agent runtime, as the run roots see it.
class UnifiedPathRootProvider {
public:
    // `paths` must outlive the provider.
    explicit UnifiedPathRootProvider(UnifiedPathService& paths) : paths_(&paths) {}
    QString appDataRoot() const;

private:
    UnifiedPathService* paths_;
};

namespace PlatformPaths {
// "client_" and the profile id in decimal, 0 for an id that is not positive.
QString clientDirName(qint64 profileId);
}  // namespace PlatformPaths

// Where scoped runs live:
//   account scope  <appData>/accounts/<accountId>/scenario_runs
//   patient scope  <appData>/accounts/<accountId>/clients/client_<profileId>/scenario_runs
// Nothing is created on disk.
class ScopedRunRootResolver {
public:
    // The logged-in account's id; fails with its own error when nobody is logged in.
    using AccountIdResolver = std::function<QCoro::Task<QString>()>;
    using ClientDirectoryNameResolver = std::function<QString(qint64 profileId)>;

    ScopedRunRootResolver(
        AccountIdResolver accountIdResolver, UnifiedPathRootProvider rootProvider,
        ClientDirectoryNameResolver clientDirectoryNameResolver = PlatformPaths::clientDirName);

    // ScenarioArgumentError for the patient scope without a profile key.
    QCoro::Task<QString> rootFor(ScenarioRunScope scope, std::optional<ProfileKey> profileKey) const;
    // ScenarioStateError when the account id is blank; the resolver's own errors pass through.
    QCoro::Task<QString> accountRoot() const;
    // ScenarioArgumentError ("patient") for a key without a positive profile id, and
    // ("clientDirectoryNameResolver") for a directory name that is not one safe relative name.
    QCoro::Task<QString> patientRoot(ProfileKey profileKey) const;

private:
    QCoro::Task<QString> accountBase() const;

    AccountIdResolver accountIdResolver_;
    UnifiedPathRootProvider rootProvider_;
    ClientDirectoryNameResolver clientDirectoryNameResolver_;
};

}  // namespace qd::tessary
