#pragma once

#include "client/user_mode/versioned_user_mode_context.h"
#include "framework/core/observable.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qd::framework {
class Clock;
class LanguageStore;
class SharedPreferenceHelper;
}  // namespace qd::framework

namespace qd::client {

// Keeps, per environment and edition, whether the locked subject mode is on and for which subject,
// so that the mode survives a restart. Two preference entries per edition: the environment prefix
// + "userModeActive_" + the lower-case edition code (bool) and the same with "userModeContext_"
// (the context's JSON text). The active flag is always written and removed before the context.
// The older single-edition form ("subject_mode_active", "subject_mode_subject_json") is migrated
// once by restoreCurrentVersion().
//
// `locked()` tells synchronously whether the mode of the current edition is on: the router's
// guard reads it. It follows every change made here and is read again when the edition changes.
//
// A write the preference store refuses raises framework::Error; nothing is left half-written.
class UserModePersistence : public QObject {
    Q_OBJECT

public:
    static constexpr const char* kModeName = "subject";
    static constexpr const char* kEntryRoute = "/subject/detail";
    static constexpr const char* kLegacyActiveKey = "subject_mode_active";
    static constexpr const char* kLegacySubjectKey = "subject_mode_subject_json";

    // All three must outlive this object.
    UserModePersistence(framework::SharedPreferenceHelper& preferences, framework::LanguageStore& languages,
                        framework::Clock& clock, QObject* parent = nullptr);
    ~UserModePersistence() override;

    // The language store's edition code in lower case; "zh" when it is empty.
    QString currentVersionCode() const;
    const framework::Observable<bool>& locked() const { return locked_; }

    // The stored flag of that edition (default: the current one); false when absent.
    QCoro::Task<bool> isActive(std::optional<QString> versionCode = std::nullopt);
    // Saves a new active context for `subject` under the current edition; nothing without one.
    QCoro::Task<> activate(std::optional<models::UserSubject> subject);
    // Writes both entries of the context's edition: the flag, then the JSON text.
    QCoro::Task<> saveContext(VersionedUserModeContext context);
    // Removes both entries of the current edition: the flag, then the context.
    QCoro::Task<> deactivate();
    // The saved context of that edition; nullopt when its flag is not set or its text is absent,
    // empty or unreadable (the entries are then left as they are).
    QCoro::Task<std::optional<VersionedUserModeContext>> loadContext(QString versionCode);
    // The current edition's saved context, else the result of the legacy migration.
    QCoro::Task<std::optional<VersionedUserModeContext>> restoreCurrentVersion();

    // A new active context for the current edition, made now, with the subject JSON text given.
    VersionedUserModeContext makeContext(const QString& payloadJson) const;
    // The same for a subject record (its writer's JSON text).
    VersionedUserModeContext makeContext(const models::UserSubject& subject) const;

private:
    QString activeKey(const std::optional<QString>& versionCode) const;
    static QString contextKey(const QString& versionCode);
    QCoro::Task<std::optional<VersionedUserModeContext>> migrateLegacyContextIfNeeded();
    QCoro::Task<> refreshLock();
    void noteLock(const QString& versionCode, bool active);

    framework::SharedPreferenceHelper& preferences_;
    framework::LanguageStore& languages_;
    framework::Clock& clock_;
    framework::Observable<bool> locked_{false};
    framework::Subscription editionWatch_;
};

}  // namespace qd::client
