#include "framework/data/preferences/shared_preference_helper.h"

#include "framework/core/errors.h"
#include "framework/core/json_parse.h"
#include "framework/core/logging.h"
#include "framework/data/preferences/preferences.h"
#include "plat/services/preferences.h"
#include "plat/services/secure_store.h"

#include <limits>
#include <utility>

namespace qd::framework {

namespace {

// Unprefixed keys shared by all environments.
const QString kIsInternal = QStringLiteral("is_internal");
const QString kIsInternalDemo = QStringLiteral("is_internal_demo");
const QString kIsDarkMode = QStringLiteral("is_dark_mode");
const QString kLanguageCode = QStringLiteral("language_code");
const QString kLanguageLocale = QStringLiteral("language_locale");
const QString kInitSelectedLanguage = QStringLiteral("init_selected_language");

// Entries that carry session tokens: the account records hold the account's token too.
const QStringList& secretNames() {
    static const QStringList names{QStringLiteral("authToken"), QStringLiteral("expertToken"),
                                   QStringLiteral("userInfo"), QStringLiteral("userList")};
    return names;
}

const QString kUserListName = QStringLiteral("userList");

std::optional<QString> textMember(const Json& record, const char* key) {
    const auto it = record.find(key);
    if (it == record.end() || !it->is_string()) {
        return std::nullopt;
    }
    return toQString(it->get_ref<const std::string&>());
}

QString encode(const Json& json) {
    // Replacing bad UTF-8 keeps a malformed text field from failing the whole write.
    return toQString(json.dump(-1, ' ', false, Json::error_handler_t::replace));
}

}  // namespace

SharedPreferenceHelper::SharedPreferenceHelper(plat::Preferences& store, plat::SecureStore& secureStore)
    : store_(store), secureStore_(secureStore) {}

QCoro::Task<> SharedPreferenceHelper::load() {
    for (const QString& prefix : Preferences::allPrefixes()) {
        for (const QString& name : secretNames()) {
            co_await moveSecretOutOfPlainStore(prefix + name);
        }
        const QString listKey = prefix + kUserListName;
        bool failed = false;
        try {
            co_await ensureUserListLoaded(listKey);
        } catch (const plat::PlatformError&) {
            failed = true;
        }
        if (failed) {
            // Read again by the next addUserInfo, which will not write over entries it has not seen.
            qCWarning(lcFramework) << "The remembered accounts of" << listKey
                                   << "cannot be read from the credential store";
        }
    }
}

QCoro::Task<> SharedPreferenceHelper::moveSecretOutOfPlainStore(QString key) {
    if (!store_.contains(key)) {
        co_return;
    }
    const QVariant value = store_.value(key);
    bool moved = false;
    try {
        if (value.typeId() == QMetaType::QString) {
            // A copy already in the credential store is the newer one.
            const auto existing = co_await secureStore_.read(key);
            if (!existing) {
                co_await secureStore_.write(key, value.toString());
            }
        }
        store_.remove(key);
        moved = true;
    } catch (const plat::PlatformError&) {
        moved = false;
    }
    if (moved) {
        qCInfo(lcFramework) << "Moved" << key << "from the plain preference store to the credential store";
    } else {
        // Removing it without a safe copy would sign the user out; try again at the next start.
        qCWarning(lcFramework) << "Cannot move" << key << "to the credential store yet";
    }
}

QCoro::Task<> SharedPreferenceHelper::ensureUserListLoaded(QString key) {
    if (userLists_.contains(key)) {
        co_return;
    }
    const auto text = co_await secureStore_.read(key);
    // Another call may have loaded (and changed) it while this one waited.
    if (!userLists_.contains(key)) {
        userLists_.insert(key, text ? decodeUserList(*text) : Json::object());
    }
}

Json SharedPreferenceHelper::decodeUserList(const QString& text) const {
    Json list = Json::object();
    // Only a fixed description of the failure is logged: parser messages quote the input, which
    // carries tokens.
    const auto fail = [](const char* kind) { qCWarning(lcFramework) << "转换用户列表发生错误" << kind; };
    const Json stored = parseJson(text.toStdString());
    if (stored.is_discarded()) {
        fail("invalid JSON");
        return list;
    }
    if (!stored.is_object()) {
        fail("not a JSON object");
        return list;
    }
    for (const auto& [key, value] : stored.items()) {
        if (!value.is_object()) {
            fail("an entry is not an account record");
            break;
        }
        list[key] = value;
    }
    return list;
}

std::optional<bool> SharedPreferenceHelper::readBool(const QString& key) const {
    const QVariant value = store_.value(key);
    if (value.typeId() != QMetaType::Bool) {
        return std::nullopt;
    }
    return value.toBool();
}

std::optional<qint64> SharedPreferenceHelper::readInteger(const QString& key) const {
    const QVariant value = store_.value(key);
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
            return value.toLongLong();
        case QMetaType::ULongLong: {
            const qulonglong u = value.toULongLong();
            if (u > qulonglong(std::numeric_limits<qint64>::max())) {
                return std::nullopt;
            }
            return qint64(u);
        }
        default:
            return std::nullopt;
    }
}

std::optional<QString> SharedPreferenceHelper::readString(const QString& key) const {
    const QVariant value = store_.value(key);
    if (value.typeId() != QMetaType::QString) {
        return std::nullopt;
    }
    return value.toString();
}

bool SharedPreferenceHelper::write(const QString& key, const QVariant& value) {
    try {
        store_.setValue(key, value);
        return true;
    } catch (const plat::PlatformError&) {
        return false;
    }
}

bool SharedPreferenceHelper::remove(const QString& key) {
    try {
        store_.remove(key);
        return true;
    } catch (const plat::PlatformError&) {
        return false;
    }
}

QCoro::Task<bool> SharedPreferenceHelper::writeSecret(QString key, QString value) {
    bool ok = true;
    try {
        co_await secureStore_.write(key, value);
    } catch (const plat::PlatformError&) {
        ok = false;
    }
    co_return ok;
}

QCoro::Task<bool> SharedPreferenceHelper::removeSecret(QString key) {
    bool ok = true;
    try {
        co_await secureStore_.remove(key);
    } catch (const plat::PlatformError&) {
        ok = false;
    }
    co_return ok;
}

bool SharedPreferenceHelper::isSecretKey(const QString& key) {
    for (const QString& name : secretNames()) {
        if (key == name) {
            return true;
        }
        for (const QString& prefix : Preferences::allPrefixes()) {
            if (key == prefix + name) {
                return true;
            }
        }
    }
    return false;
}

void SharedPreferenceHelper::refuseSecretKey(const QString& key) {
    if (isSecretKey(key)) {
        throw Error(QStringLiteral("The preference %1 holds a session token and is kept in the credential "
                                   "store; use its own operation")
                        .arg(key));
    }
}

// Token and account.

QCoro::Task<std::optional<QString>> SharedPreferenceHelper::authToken() {
    co_return co_await secureStore_.read(Preferences::auth_token());
}

QCoro::Task<bool> SharedPreferenceHelper::saveAuthToken(QString token) {
    co_return co_await writeSecret(Preferences::auth_token(), std::move(token));
}

QCoro::Task<qint64> SharedPreferenceHelper::userId() {
    co_return readInteger(Preferences::user_id()).value_or(-1);
}

QCoro::Task<bool> SharedPreferenceHelper::saveUserId(qint64 id) {
    co_return write(Preferences::user_id(), QVariant::fromValue<qint64>(id));
}

QCoro::Task<bool> SharedPreferenceHelper::setUserInfo(Json record) {
    co_return co_await writeSecret(Preferences::user_info(), encode(record));
}

QCoro::Task<bool> SharedPreferenceHelper::removeUserInfo() {
    co_return co_await removeSecret(Preferences::user_info());
}

QCoro::Task<bool> SharedPreferenceHelper::isAuth() {
    co_return readBool(Preferences::is_auth()).value_or(false);
}

QCoro::Task<bool> SharedPreferenceHelper::saveIsAuth(bool flag) {
    co_return write(Preferences::is_auth(), flag);
}

QCoro::Task<bool> SharedPreferenceHelper::isLoggedIn() {
    co_return readBool(Preferences::is_logged_in()).value_or(false);
}

QCoro::Task<bool> SharedPreferenceHelper::saveIsLoggedIn(bool flag) {
    co_return write(Preferences::is_logged_in(), flag);
}

QCoro::Task<bool> SharedPreferenceHelper::saveMerchant(QString code) {
    co_return write(Preferences::merchant(), code);
}

QCoro::Task<bool> SharedPreferenceHelper::removeMerchant() {
    co_return remove(Preferences::merchant());
}

QCoro::Task<bool> SharedPreferenceHelper::saveChannel(QString code) {
    co_return write(Preferences::channel(), code);
}

QCoro::Task<bool> SharedPreferenceHelper::saveUserType(int type) {
    co_return write(Preferences::user_type(), QVariant::fromValue<qint64>(type));
}

QCoro::Task<int> SharedPreferenceHelper::productLine() {
    const auto value = readInteger(Preferences::product_line());
    co_return value&& std::in_range<int>(*value) ? int(*value) : 1;
}

QCoro::Task<bool> SharedPreferenceHelper::removeAppCode() {
    co_return remove(Preferences::app_code());
}

QCoro::Task<bool> SharedPreferenceHelper::removeDeviceInfoList() {
    co_return remove(Preferences::device_info_list_temp());
}

QCoro::Task<bool> SharedPreferenceHelper::removeProjectSimple() {
    co_return remove(Preferences::project_simple());
}

QCoro::Task<bool> SharedPreferenceHelper::saveExpertToken(QString token) {
    co_return co_await writeSecret(Preferences::expert_token(), std::move(token));
}

QCoro::Task<bool> SharedPreferenceHelper::saveExpertLoginStatus() {
    co_return write(Preferences::is_expert(), true);
}

// Remembered accounts.

Json SharedPreferenceHelper::getUserList() const {
    return userLists_.value(Preferences::user_list(), Json::object());
}

QCoro::Task<bool> SharedPreferenceHelper::addUserInfo(Json record) {
    if (!record.is_object()) {
        co_return false;
    }
    const auto merchant = textMember(record, "merchant");
    const auto phone = textMember(record, "phoneNumber");
    if (!merchant || !phone) {
        co_return false;
    }
    const QString listKey = Preferences::user_list();
    // Never write a list over entries that were not read first.
    co_await ensureUserListLoaded(listKey);

    const std::string entryKey = toStdString(*merchant + QLatin1Char('-') + *phone);
    Json& list = userLists_[listKey];
    std::optional<Json> previous;
    if (const auto it = list.find(entryKey); it != list.end()) {
        previous = *it;
    }
    // The copy is updated before the write so that an overlapping call builds on this entry.
    list[entryKey] = std::move(record);
    const QString text = encode(list);
    const bool ok = co_await writeSecret(listKey, text);
    if (!ok) {
        Json& current = userLists_[listKey];
        if (previous) {
            current[entryKey] = std::move(*previous);
        } else {
            current.erase(entryKey);
        }
    }
    co_return ok;
}

// Defaults of screens.

QCoro::Task<qint64> SharedPreferenceHelper::defGroup() {
    co_return readInteger(Preferences::def_group()).value_or(-1);
}

QCoro::Task<qint64> SharedPreferenceHelper::defProj() {
    co_return readInteger(Preferences::def_proj()).value_or(-1);
}

QCoro::Task<qint64> SharedPreferenceHelper::defScholarProject() {
    co_return readInteger(Preferences::def_scholar_project()).value_or(-1);
}

QCoro::Task<bool> SharedPreferenceHelper::saveDefGroup(qint64 id) {
    co_return write(Preferences::def_group(), QVariant::fromValue<qint64>(id));
}

QCoro::Task<bool> SharedPreferenceHelper::saveDefProj(qint64 id) {
    co_return write(Preferences::def_proj(), QVariant::fromValue<qint64>(id));
}

QCoro::Task<bool> SharedPreferenceHelper::saveDefScholarProject(qint64 id) {
    co_return write(Preferences::def_scholar_project(), QVariant::fromValue<qint64>(id));
}

// Environment.

QCoro::Task<bool> SharedPreferenceHelper::isInternal() {
    co_return readBool(kIsInternal).value_or(internalDefault_);
}

QCoro::Task<bool> SharedPreferenceHelper::isInternalDemo() {
    co_return readBool(kIsInternalDemo).value_or(internalDemoDefault_);
}

QCoro::Task<bool> SharedPreferenceHelper::saveIsInternal(bool flag) {
    co_return write(kIsInternal, flag);
}

QCoro::Task<bool> SharedPreferenceHelper::saveIsInternalDemo(bool flag) {
    co_return write(kIsInternalDemo, flag);
}

// Appearance and edition.

bool SharedPreferenceHelper::isDarkMode() const {
    return readBool(kIsDarkMode).value_or(false);
}

std::optional<QString> SharedPreferenceHelper::languageCode() const {
    return readString(kLanguageCode);
}

std::optional<QString> SharedPreferenceHelper::languageLocale() const {
    return readString(kLanguageLocale);
}

std::optional<bool> SharedPreferenceHelper::initSelectedLanguage() const {
    return readBool(kInitSelectedLanguage);
}

QCoro::Task<bool> SharedPreferenceHelper::setInitSelectedLanguage() {
    co_return write(kInitSelectedLanguage, true);
}

QCoro::Task<bool> SharedPreferenceHelper::changeLanguage(QString locale, QString code) {
    const std::optional<QVariant> previousLocale =
        store_.contains(kLanguageLocale) ? std::optional<QVariant>(store_.value(kLanguageLocale))
                                         : std::nullopt;
    if (!write(kLanguageLocale, locale)) {
        co_return false;
    }
    if (write(kLanguageCode, code)) {
        co_return true;
    }
    if (previousLocale) {
        write(kLanguageLocale, *previousLocale);
    } else {
        remove(kLanguageLocale);
    }
    co_return false;
}

// Raw keys.

QCoro::Task<bool> SharedPreferenceHelper::setStorageSync(QString key, QString text) {
    refuseSecretKey(key);
    co_return write(key, text);
}

QCoro::Task<std::optional<QString>> SharedPreferenceHelper::getStorageSync(QString key) {
    refuseSecretKey(key);
    co_return readString(key);
}

QCoro::Task<bool> SharedPreferenceHelper::setStorageBool(QString key, bool flag) {
    refuseSecretKey(key);
    co_return write(key, flag);
}

QCoro::Task<bool> SharedPreferenceHelper::isTrue(QString key) {
    refuseSecretKey(key);
    co_return readBool(key).value_or(false);
}

QCoro::Task<bool> SharedPreferenceHelper::removeStorage(QString key) {
    refuseSecretKey(key);
    co_return remove(key);
}

}  // namespace qd::framework
