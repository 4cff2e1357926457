#pragma once

#include "models/research/user_subject.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <functional>

namespace qd::framework {
class AppStore;
}

namespace qd::client {

class UserModePersistence;

// What restoring the locked subject mode does besides the preferences and the navigation.
struct SubjectModeHooks {
    // Makes the subject the research store's current subject.
    std::function<void(const models::UserSubject&)> setCurrentSubject;
    // Loads the account's research groups; a failure stops the restore.
    std::function<QCoro::Task<>()> loadAllGroups;
};

// The tab screen's restore of a saved subject mode, once after its first frame: the saved context
// of the current edition (or the migrated legacy one) becomes the current subject, the groups are
// loaded, the sidebar is hidden and the context's entry route ("/subject/detail" when it has none)
// is pushed with the extra {"isSubjectMode": true}. Gives up when nothing is saved or `shell` is
// gone after reading it; a payload that is no subject leaves the shell unchanged. Completes with
// whether the mode was restored.
QCoro::Task<bool> restoreSubjectMode(QPointer<QObject> shell, QPointer<UserModePersistence> persistence,
                                     SubjectModeHooks hooks, QPointer<framework::AppStore> appStore,
                                     std::function<void(const QString&, const QVariant&)> push);

}  // namespace qd::client
