#include "client/shell/subject_mode_restore.h"

#include "client/logging.h"
#include "client/user_mode/user_mode_persistence.h"
#include "framework/stores/app_store.h"

#include <exception>

namespace qd::client {

QCoro::Task<bool> restoreSubjectMode(QPointer<QObject> shell, QPointer<UserModePersistence> persistence,
                                     SubjectModeHooks hooks, QPointer<framework::AppStore> appStore,
                                     std::function<void(const QString&, const QVariant&)> push) {
    if (!persistence) {
        co_return false;
    }
    std::optional<VersionedUserModeContext> context;
    try {
        context = co_await persistence->restoreCurrentVersion();
    } catch (const std::exception& e) {
        qCWarning(lcClient) << "cannot read the saved subject mode:" << e.what();
        co_return false;
    }
    if (!shell || !context) {
        co_return false;
    }
    const std::optional<models::UserSubject> subject = context->toUserSubject();
    if (!subject) {
        qCDebug(lcClient) << "Failed to restore user mode: payload is empty or invalid";
        co_return false;
    }
    if (hooks.setCurrentSubject) {
        hooks.setCurrentSubject(*subject);
    }
    if (hooks.loadAllGroups) {
        try {
            co_await hooks.loadAllGroups();
        } catch (const std::exception& e) {
            qCWarning(lcClient) << "subject mode not restored, the groups did not load:" << e.what();
            co_return false;
        }
    }
    if (appStore) {
        appStore->setShowNavBar(false);
    }
    const QString route = context->entryRoute.value_or(QStringLiteral("/subject/detail"));
    push(route, QVariantMap{{QStringLiteral("isSubjectMode"), true}});
    co_return true;
}

}  // namespace qd::client
