#pragma once

#include "framework/core/json.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qd::plat {
class Preferences;
class SecureStore;
}  // namespace qd::plat

namespace qd::framework {

// Typed access to the application's small persistent settings. Keys come from `Preferences`, most
// of them with the environment prefix of the moment they are built.
//
// The four entries that carry session tokens (the session token, the expert token, the current
// account and the remembered accounts) live only in the secure credential store; everything else
// lives in the plain preference store. Account records are handled in their JSON form.
//
// Reads give the documented default when a key is absent or holds a value of another type. Writes
// answer true once the store has the value and false when the store refused it (the previous value
// is then kept). A failing read of the credential store raises plat::PlatformError.
//
// Both stores must outlive the helper. Call load() once after construction.
class SharedPreferenceHelper {
public:
    SharedPreferenceHelper(plat::Preferences& store, plat::SecureStore& secureStore);

    // Moves token-bearing entries that an older build or a hand edit left in the plain store into
    // the credential store, and reads the remembered accounts of every environment family so that
    // getUserList() can answer at once. Never fails: what cannot be read is logged by kind only.
    QCoro::Task<> load();

    // What isInternal() / isInternalDemo() answer while nothing is stored; both false at first.
    void setInternalDefault(bool value) { internalDefault_ = value; }
    void setInternalDemoDefault(bool value) { internalDemoDefault_ = value; }
    bool internalDefault() const { return internalDefault_; }
    bool internalDemoDefault() const { return internalDemoDefault_; }

    // Token and account.
    QCoro::Task<std::optional<QString>> authToken();
    QCoro::Task<bool> saveAuthToken(QString token);
    QCoro::Task<qint64> userId();
    QCoro::Task<bool> saveUserId(qint64 id);
    QCoro::Task<bool> setUserInfo(Json record);
    QCoro::Task<bool> removeUserInfo();
    QCoro::Task<bool> isAuth();
    QCoro::Task<bool> saveIsAuth(bool flag);
    QCoro::Task<bool> isLoggedIn();
    QCoro::Task<bool> saveIsLoggedIn(bool flag);
    QCoro::Task<bool> saveMerchant(QString code);
    QCoro::Task<bool> removeMerchant();
    QCoro::Task<bool> saveChannel(QString code);
    QCoro::Task<bool> saveUserType(int type);
    QCoro::Task<int> productLine();
    QCoro::Task<bool> removeAppCode();
    QCoro::Task<bool> removeDeviceInfoList();
    QCoro::Task<bool> removeProjectSimple();
    QCoro::Task<bool> saveExpertToken(QString token);
    QCoro::Task<bool> saveExpertLoginStatus();

    // Remembered accounts of the current family: an object from merchant code + "-" + phone number
    // to the account record's JSON, in the order they were first added.
    Json getUserList() const;
    // False, storing nothing, when the record has no merchant code or no phone number. An entry
    // with the same key is replaced in place.
    QCoro::Task<bool> addUserInfo(Json record);

    // Defaults of screens.
    QCoro::Task<qint64> defGroup();
    QCoro::Task<qint64> defProj();
    QCoro::Task<qint64> defScholarProject();
    QCoro::Task<bool> saveDefGroup(qint64 id);
    QCoro::Task<bool> saveDefProj(qint64 id);
    QCoro::Task<bool> saveDefScholarProject(qint64 id);

    // Environment, shared by all families.
    QCoro::Task<bool> isInternal();
    QCoro::Task<bool> isInternalDemo();
    QCoro::Task<bool> saveIsInternal(bool flag);
    QCoro::Task<bool> saveIsInternalDemo(bool flag);

    // Appearance and edition, shared by all families.
    bool isDarkMode() const;
    std::optional<QString> languageCode() const;
    std::optional<QString> languageLocale() const;
    std::optional<bool> initSelectedLanguage() const;
    QCoro::Task<bool> setInitSelectedLanguage();
    // Writes the locale, then the code. When the code cannot be written the locale is put back,
    // so the two never disagree.
    QCoro::Task<bool> changeLanguage(QString locale, QString code);

    // Raw keys, used exactly as given (callers add a prefix through `Preferences` where they want
    // one). The token-bearing keys are refused with framework::Error: they belong to the
    // credential store and must not reach the plain file.
    QCoro::Task<bool> setStorageSync(QString key, QString text);
    QCoro::Task<std::optional<QString>> getStorageSync(QString key);
    QCoro::Task<bool> setStorageBool(QString key, bool flag);
    QCoro::Task<bool> isTrue(QString key);
    QCoro::Task<bool> removeStorage(QString key);

    // Whether `key` names a token-bearing entry of any family (or its bare name).
    static bool isSecretKey(const QString& key);

private:
    std::optional<bool> readBool(const QString& key) const;
    std::optional<qint64> readInteger(const QString& key) const;
    std::optional<QString> readString(const QString& key) const;
    bool write(const QString& key, const QVariant& value);
    bool remove(const QString& key);
    static void refuseSecretKey(const QString& key);

    QCoro::Task<bool> writeSecret(QString key, QString value);
    QCoro::Task<bool> removeSecret(QString key);
    QCoro::Task<> moveSecretOutOfPlainStore(QString key);
    QCoro::Task<> ensureUserListLoaded(QString key);
    Json decodeUserList(const QString& text) const;

    bool internalDefault_ = false;
    bool internalDemoDefault_ = false;
    plat::Preferences& store_;
    plat::SecureStore& secureStore_;
    // Remembered accounts by full key, one entry per family read so far.
    QHash<QString, Json> userLists_;
};

}  // namespace qd::framework
