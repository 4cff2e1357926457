#include "client/user_mode/user_mode_persistence.h"

#include "client/logging.h"
#include "framework/core/clock.h"
#include "framework/core/errors.h"
#include "framework/core/json_parse.h"
#include "framework/data/preferences/preferences.h"
#include "framework/data/preferences/shared_preference_helper.h"
#include "framework/stores/language_store.h"

#include <QPointer>

namespace qd::client {

using framework::Error;
using framework::Json;
using framework::SharedPreferenceHelper;

namespace {

void check(bool written, const QString& what) {
    if (!written) {
        throw Error(QStringLiteral("The subject mode could not be saved: %1").arg(what));
    }
}

QString legacyKey(const char* key) {
    return QString::fromLatin1(key);
}

}  // namespace

UserModePersistence::UserModePersistence(SharedPreferenceHelper& preferences,
                                         framework::LanguageStore& languages, framework::Clock& clock,
                                         QObject* parent)
    : QObject(parent), preferences_(preferences), languages_(languages), clock_(clock) {
    editionWatch_ = framework::observe(languages_.code(), this, [this] { refreshLock(); });
    refreshLock();
}

UserModePersistence::~UserModePersistence() = default;

QString UserModePersistence::currentVersionCode() const {
    const QString code = languages_.code().get();
    return code.isEmpty() ? QStringLiteral("zh") : code.toLower();
}

QString UserModePersistence::activeKey(const std::optional<QString>& versionCode) const {
    return framework::Preferences::user_mode_active(versionCode.value_or(currentVersionCode()).toLower());
}

QString UserModePersistence::contextKey(const QString& versionCode) {
    return framework::Preferences::user_mode_context(versionCode.toLower());
}

void UserModePersistence::noteLock(const QString& versionCode, bool active) {
    if (versionCode.toLower() == currentVersionCode()) {
        locked_.set(active);
    }
}

QCoro::Task<> UserModePersistence::refreshLock() {
    QPointer<UserModePersistence> self(this);
    const QString edition = currentVersionCode();
    bool active = false;
    try {
        active = co_await preferences_.isTrue(activeKey(edition));
    } catch (const std::exception& e) {
        qCWarning(lcClient) << "cannot read the subject mode flag:" << e.what();
        co_return;
    }
    if (self) {
        self->noteLock(edition, active);
    }
}

QCoro::Task<bool> UserModePersistence::isActive(std::optional<QString> versionCode) {
    co_return co_await preferences_.isTrue(activeKey(versionCode));
}

VersionedUserModeContext UserModePersistence::makeContext(const QString& payloadJson) const {
    VersionedUserModeContext context;
    context.versionCode = currentVersionCode();
    context.modeName = QString::fromLatin1(kModeName);
    context.isActive = true;
    context.entryRoute = QString::fromLatin1(kEntryRoute);
    context.updatedAt = clock_.nowMs();
    context.payloadJson = payloadJson;
    return context;
}

VersionedUserModeContext UserModePersistence::makeContext(const models::UserSubject& subject) const {
    return makeContext(framework::toQString(framework::toJson(subject).dump()));
}

QCoro::Task<> UserModePersistence::activate(std::optional<models::UserSubject> subject) {
    if (!subject) {
        co_return;
    }
    co_await saveContext(makeContext(*subject));
}

QCoro::Task<> UserModePersistence::saveContext(VersionedUserModeContext context) {
    QPointer<UserModePersistence> self(this);
    SharedPreferenceHelper& preferences = preferences_;
    const QString edition = context.versionCode.toLower();
    const QString flagKey = activeKey(edition);
    const QString textKey = contextKey(edition);
    const bool hadFlag = co_await preferences.isTrue(flagKey);

    check(co_await preferences.setStorageBool(flagKey, context.isActive), flagKey);
    const QString text = framework::toQString(framework::toJson(context).dump());
    if (!co_await preferences.setStorageSync(textKey, text)) {
        // Put the flag back, so that the flag and the text still describe one saved mode.
        if (hadFlag) {
            co_await preferences.setStorageBool(flagKey, true);
        } else {
            co_await preferences.removeStorage(flagKey);
        }
        check(false, textKey);
    }
    if (self) {
        self->noteLock(edition, context.isActive);
    }
}

QCoro::Task<> UserModePersistence::deactivate() {
    QPointer<UserModePersistence> self(this);
    SharedPreferenceHelper& preferences = preferences_;
    const QString edition = currentVersionCode();
    const QString flagKey = activeKey(edition);
    check(co_await preferences.removeStorage(flagKey), flagKey);
    if (self) {
        self->noteLock(edition, false);
    }
    if (!co_await preferences.removeStorage(contextKey(edition))) {
        // The mode is off already: a context under a missing flag is never read.
        qCWarning(lcClient) << "the old subject mode context stays stored";
    }
}

QCoro::Task<std::optional<VersionedUserModeContext>> UserModePersistence::loadContext(QString versionCode) {
    SharedPreferenceHelper& preferences = preferences_;
    if (!co_await isActive(versionCode)) {
        co_return std::nullopt;
    }
    const std::optional<QString> text = co_await preferences.getStorageSync(contextKey(versionCode));
    if (!text || text->isEmpty()) {
        co_return std::nullopt;
    }
    const Json json = framework::parseJson(framework::toStdString(*text));
    if (!json.is_object()) {
        co_return std::nullopt;
    }
    try {
        co_return framework::fromJson<VersionedUserModeContext>(json);
    } catch (const framework::JsonError& e) {
        qCWarning(lcClient) << "unreadable subject mode context:" << e.message();
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<VersionedUserModeContext>> UserModePersistence::restoreCurrentVersion() {
    QPointer<UserModePersistence> self(this);
    std::optional<VersionedUserModeContext> context = co_await loadContext(currentVersionCode());
    if (!self) {
        co_return context;
    }
    if (context) {
        self->locked_.set(true);
        co_return context;
    }
    co_return co_await self->migrateLegacyContextIfNeeded();
}

QCoro::Task<std::optional<VersionedUserModeContext>> UserModePersistence::migrateLegacyContextIfNeeded() {
    QPointer<UserModePersistence> self(this);
    SharedPreferenceHelper& preferences = preferences_;
    if (!co_await preferences.isTrue(legacyKey(kLegacyActiveKey))) {
        co_return std::nullopt;
    }
    const std::optional<QString> legacy = co_await preferences.getStorageSync(legacyKey(kLegacySubjectKey));
    if (!legacy || legacy->isEmpty() || !self) {
        co_return std::nullopt;
    }
    const VersionedUserModeContext context = self->makeContext(*legacy);
    co_await self->saveContext(context);
    check(co_await preferences.removeStorage(legacyKey(kLegacyActiveKey)), legacyKey(kLegacyActiveKey));
    check(co_await preferences.removeStorage(legacyKey(kLegacySubjectKey)), legacyKey(kLegacySubjectKey));
    co_return context;
}

}  // namespace qd::client
