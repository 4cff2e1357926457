#include "tessary/core/scenario/runtime/scoped_run_root_resolver.h"

#include "tessary/core/path/unified_path_service.h"
#include "tessary/core/scenario/scenario_errors.h"

#include <QDir>

namespace qd::tessary {

namespace {

const QString kRunsDirectoryName = QStringLiteral("scenario_runs");

QString joined(const QString& base, const QString& name) {
    return base.isEmpty() || base.endsWith(u'/') ? base + name : base + u'/' + name;
}

}  // namespace

QString UnifiedPathRootProvider::appDataRoot() const {
    return paths_->getAppDataRoot();
}

QString PlatformPaths::clientDirName(qint64 profileId) {
    return QStringLiteral("client_") + QString::number(profileId > 0 ? profileId : 0);
}

ScopedRunRootResolver::ScopedRunRootResolver(AccountIdResolver accountIdResolver,
                                             UnifiedPathRootProvider rootProvider,
                                             ClientDirectoryNameResolver clientDirectoryNameResolver)
    : accountIdResolver_(std::move(accountIdResolver)),
      rootProvider_(rootProvider),
      clientDirectoryNameResolver_(std::move(clientDirectoryNameResolver)) {}

QCoro::Task<QString> ScopedRunRootResolver::rootFor(ScenarioRunScope scope,
                                                    std::optional<ProfileKey> profileKey) const {
    if (scope == ScenarioRunScope::account) {
        co_return co_await accountRoot();
    }
    if (!profileKey) {
        throw ScenarioArgumentError(
            QStringLiteral("patient scope 必须提供 profileKey（用于定位患者工作空间内的 run 根）"));
    }
    co_return co_await patientRoot(*profileKey);
}

QCoro::Task<QString> ScopedRunRootResolver::accountBase() const {
    const QString appData = rootProvider_.appDataRoot();
    const QString accountId = (co_await accountIdResolver_()).trimmed();
    if (accountId.isEmpty()) {
        throw ScenarioStateError(
            QStringLiteral("accountIdResolver 返回空账号 ID；未登录场景应回退 \"guest\"（调用方负责）"));
    }
    co_return joined(joined(appData, QStringLiteral("accounts")), accountId);
}

QCoro::Task<QString> ScopedRunRootResolver::accountRoot() const {
    const QString base = co_await accountBase();
    co_return joined(base, kRunsDirectoryName);
}

QCoro::Task<QString> ScopedRunRootResolver::patientRoot(ProfileKey profileKey) const {
    if (!profileKey.isValid()) {
        throw ScenarioArgumentError(
            profileKey.toString() +
                QStringLiteral(": ProfileKey 的 profileId 必须为正数；userId 仅用于绑定和审计"),
            QStringLiteral("patient"));
    }
    const QString base = co_await accountBase();
    const QString name = clientDirectoryNameResolver_(profileKey.profileId);
    if (name.trimmed().isEmpty() || QDir::isAbsolutePath(name) || name.contains(u'/') ||
        name.contains(u'\\') || name.contains(QStringLiteral(".."))) {
        throw ScenarioArgumentError(name + QStringLiteral(": must return one safe relative directory name"),
                                    QStringLiteral("clientDirectoryNameResolver"));
    }
    co_return joined(joined(joined(base, QStringLiteral("clients")), name), kRunsDirectoryName);
}

}  // namespace qd::tessary
